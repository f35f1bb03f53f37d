/*
 * Reads a whole regular file into memory up to a byte limit and returns a FileContent: read with
 * its bytes, owner, group and mode; missing; or unreadable with a reason. Both readRegularFile
 * overloads open the file without blocking and pass the descriptor to readOpenFile. readOpenFile
 * checks the opened file's type and size with fstat and then reads it. The folder overload first
 * looks at the name with fstatat, without following links, so a link or device is refused before
 * any open. A default FileContent, whose state is Missing, stands for a file or folder that does
 * not exist.
 */
#include "RegularFile.h"

#include "Descriptor.h"
#include "OwnFolder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileContent unreadable(const QString& why, bool noRights = false)
{
    return {FileContent::State::Unreadable, {}, why, noRights};
}

FileContent unreadable(int error)
{
    return unreadable(qt_error_string(error), isLackOfRights(error));
}

FileContent notRegular(mode_t mode)
{
    return unreadable(S_ISLNK(mode) ? QStringLiteral("it is a symbolic link")
                                    : QStringLiteral("it is not a regular file"));
}

FileContent tooLarge(qint64 maxSize)
{
    return unreadable(QStringLiteral("it is larger than %1 bytes").arg(maxSize));
}

// The whole of an open regular file, of at most maxSize bytes.
FileContent readOpenFile(int fd, qint64 maxSize)
{
    struct stat info = {};
    // fstat looks at the descriptor, so the check applies to the file actually opened even if the
    // name was replaced after an earlier look.
    if (::fstat(fd, &info) != 0)
        return unreadable(errno);
    if (!S_ISREG(info.st_mode))
        return notRegular(info.st_mode);
    if (info.st_size > maxSize)
        return tooLarge(maxSize);
    // The buffer starts at the reported size and grows in 4096-byte steps, capped at maxSize + 1.
    // Example: maxSize 10, st_size 8, and the file has grown to 20 bytes. After 8 bytes it grows
    // to min(11, 4104) = 11, three more bytes arrive, size 11 > 10, and the file is refused.
    QByteArray bytes(info.st_size, Qt::Uninitialized);
    qint64 size = 0;
    // One byte more than allowed tells a file that grew past the limit while it was read.
    for (;;) {
        if (size == bytes.size())
            bytes.resize(std::min(maxSize + 1, size + 4096));
        const ssize_t got = ::read(fd, bytes.data() + size, static_cast<size_t>(bytes.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return unreadable(errno);
        size += got;
        if (got == 0 || size > maxSize)
            break;
    }
    if (size > maxSize)
        return tooLarge(maxSize);
    // A file that shrank since fstat ends with read returning 0 early; the unused tail is cut off.
    bytes.truncate(size);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    return {FileContent::State::Read, std::move(bytes), {}, false, info.st_uid, info.st_gid,
            info.st_mode & 07777};
}

} // namespace

FileContent readRegularFile(const QString& path, qint64 maxSize)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const Descriptor descriptor(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (descriptor.fd() < 0) {
        // ENOTDIR means a component of the path is not a folder, so the file cannot exist and
        // counts as missing.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return unreadable(errno);
    }
    return readOpenFile(descriptor.fd(), maxSize);
}

FileContent readRegularFile(const OwnFolder& folder, const QString& name, qint64 maxSize)
{
    if (folder.fd() < 0)
        return folder.isMissing() ? FileContent{} : unreadable(folder.error());
    const QByteArray native = QFile::encodeName(name);
    // A look before the opening, so that a device is never opened; the opened file is checked again.
    struct stat info = {};
    if (::fstatat(folder.fd(), native.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? FileContent{} : unreadable(errno);
    if (!S_ISREG(info.st_mode))
        return notRegular(info.st_mode);
    const Descriptor file(
        ::openat(folder.fd(), native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd() < 0) {
        if (errno == ENOENT)
            return {};
        // O_NOFOLLOW makes openat fail with ELOOP on a link, so a link that replaced the file
        // after fstatat is refused as a link.
        return errno == ELOOP ? notRegular(S_IFLNK) : unreadable(errno);
    }
    return readOpenFile(file.fd(), maxSize);
}

} // namespace platform
