#include "OwnFile.h"

#include "platform/system/FlockMutex.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

class Descriptor final {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
};

bool isLackOfRights(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

FileContent unreadable(const QString& why, bool noRights = false)
{
    return {FileContent::State::Unreadable, {}, why, noRights};
}

FileContent unreadable(int error)
{
    return unreadable(qt_error_string(error), isLackOfRights(error));
}

ReplaceFailure replaceFailure(bool noRights, const QString& why)
{
    return {noRights, why};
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
    if (::fstat(fd, &info) != 0)
        return unreadable(errno);
    if (!S_ISREG(info.st_mode))
        return notRegular(info.st_mode);
    if (info.st_size > maxSize)
        return tooLarge(maxSize);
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
    bytes.truncate(size);
    return {FileContent::State::Read, std::move(bytes), {}, false, info.st_uid, info.st_gid,
            info.st_mode & 07777};
}

// 0, or the error that stopped the writing.
int writeAll(int fd, const QByteArray& content)
{
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        data += written;
        left -= written;
    }
    return 0;
}

// 0, or the error that kept the new file from taking the old one's mode. A group that cannot be kept gets no
// rights at all, rather than the old group's rights going to another group.
int keepModeAndGroup(int fd, const FileContent& old)
{
    unsigned mode = old.mode;
    // The group first: a change of group can clear the set-group-ID bit that the mode then puts back.
    if (::fchown(fd, static_cast<uid_t>(-1), old.group) != 0)
        mode &= ~070u;
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

// A new file beside the one it will replace, removed again unless it has taken that one's place.
class TemporaryFile final {
public:
    TemporaryFile(int folder, const QString& name, mode_t mode)
        : m_folder(folder)
    {
        // A name someone else took, a link among them, is passed over.
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_name = QFile::encodeName(name) + '.' +
                     QByteArray::number(QRandomGenerator::system()->generate64(), 36);
            m_fd = ::openat(folder, m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            mode);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
    }
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_fd >= 0 && !m_placed)
            ::unlinkat(m_folder, m_name.constData(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    // 0, or why the file could not take the other one's place.
    int placeAs(const QString& name)
    {
        if (::renameat(m_folder, m_name.constData(), m_folder, QFile::encodeName(name).constData()) != 0)
            return errno;
        m_placed = true;
        return 0;
    }

private:
    int m_folder;
    QByteArray m_name;
    int m_fd = -1;
    bool m_placed = false;
};

} // namespace

FileContent readRegularFile(const QString& path, qint64 maxSize)
{
    const Descriptor descriptor(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (descriptor.fd() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return unreadable(errno);
    }
    return readOpenFile(descriptor.fd(), maxSize);
}

void makeFolders(const QString& path, unsigned mode)
{
    const QByteArray native = QFile::encodeName(path);
    for (qsizetype slash = native.indexOf('/', 1); slash >= 0; slash = native.indexOf('/', slash + 1))
        ::mkdir(native.first(slash).constData(), mode);
    ::mkdir(native.constData(), mode);
}

OwnFolder::OwnFolder(const QString& path, std::optional<unsigned> makeMode)
{
    if (makeMode)
        makeFolders(path, *makeMode);
    m_fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        m_error = errno;
}

OwnFolder::~OwnFolder()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<ReplaceFailure> OwnFolder::failure() const
{
    if (m_fd >= 0)
        return std::nullopt;
    if (m_error == ENOENT || m_error == ENOTDIR)
        return replaceFailure(true, QStringLiteral("its folder cannot be made"));
    return replaceFailure(isLackOfRights(m_error), qt_error_string(m_error));
}

bool OwnFolder::lock(std::chrono::milliseconds wait)
{
    if (m_fd < 0)
        return false;
    if (m_lockFd < 0)
        m_lockFd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return m_lockFd >= 0 && lockWithin(m_lockFd, wait) == NamedMutex::WaitResult::Acquired;
}

FileContent OwnFolder::read(const QString& name, qint64 maxSize) const
{
    if (m_fd < 0)
        return m_error == ENOENT || m_error == ENOTDIR ? FileContent{} : unreadable(m_error);
    const QByteArray native = QFile::encodeName(name);
    // A look before the opening, so that a device is never opened; the opened file is checked again.
    struct stat info = {};
    if (::fstatat(m_fd, native.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? FileContent{} : unreadable(errno);
    if (!S_ISREG(info.st_mode))
        return notRegular(info.st_mode);
    const Descriptor file(
        ::openat(m_fd, native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd() < 0) {
        if (errno == ENOENT)
            return {};
        return errno == ELOOP ? notRegular(S_IFLNK) : unreadable(errno);
    }
    return readOpenFile(file.fd(), maxSize);
}

std::optional<ReplaceFailure> OwnFolder::replace(const QString& name, const QByteArray& content,
                                                 const FileContent& old)
{
    if (auto folderFailure = failure())
        return folderFailure;
    if (old.state == FileContent::State::Unreadable)
        return replaceFailure(old.noRights, old.error);
    const bool replacing = old.state == FileContent::State::Read;
    if (replacing && old.owner != ::geteuid())
        return replaceFailure(true, QStringLiteral("it belongs to another user"));
    // Until it has the old file's mode, the new file is the owner's alone.
    TemporaryFile file(m_fd, name, replacing ? 0600 : 0666);
    if (file.fd() < 0)
        return replaceFailure(isLackOfRights(errno), qt_error_string(errno));
    int error = writeAll(file.fd(), content);
    if (error == 0 && replacing)
        error = keepModeAndGroup(file.fd(), old);
    if (error == 0 && ::fsync(file.fd()) != 0)
        error = errno;
    if (error == 0)
        error = file.placeAs(name);
    if (error != 0)
        return replaceFailure(isLackOfRights(error), qt_error_string(error));
    return std::nullopt;
}

} // namespace platform
