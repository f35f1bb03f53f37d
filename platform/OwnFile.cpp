/*
 * Reads and replaces files that may come from outside or hold user data. readRegularFile opens
 * without blocking, checks that the opened descriptor is a regular file, and reads one byte past
 * the limit to detect an oversize file. replaceOwnFile first checks owner, type and folder with
 * obstacleAt, then writes through QSaveFile's descriptor, syncs it to disk and commits. Descriptor
 * closes a raw descriptor on every return path.
 */
#include "OwnFile.h"

#include "FlockMutex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

FileContent unreadable(const QString& why)
{
    return {FileContent::State::Unreadable, {}, why};
}

ReplaceFailure failure(bool noRights, const QString& why)
{
    return {noRights, why};
}

bool isLackOfRights(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// 0, or the error that stopped the writing: QSaveFile takes a short write on a full disk for success.
int writeAll(int fd, const QByteArray& content)
{
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns zero bytes would otherwise loop forever, so it ends the loop as
        // EIO.
        if (written <= 0)
            return written < 0 ? errno : EIO;
        data += written;
        left -= written;
    }
    return 0;
}

// Someone else's file, a link or a device in the way, or a folder that cannot be made or written.
std::optional<ReplaceFailure> obstacleAt(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    // lstat, not stat, so a symbolic link at the path is seen as a link rather than as its target.
    if (::lstat(native.constData(), &info) == 0) {
        if (info.st_uid != ::geteuid())
            return failure(true, QStringLiteral("it belongs to another user"));
        if (S_ISLNK(info.st_mode))
            return failure(false, QStringLiteral("it is a symbolic link"));
        if (!S_ISREG(info.st_mode))
            return failure(false, QStringLiteral("it is not a regular file"));
    } else if (errno != ENOENT && errno != ENOTDIR) {
        // ENOENT or ENOTDIR means nothing is there yet, which is allowed; any other error stops
        // the replace.
        return failure(isLackOfRights(errno), qt_error_string(errno));
    }
    const QString folder = QFileInfo(path).path();
    if (!QDir().mkpath(folder))
        return failure(true, QStringLiteral("its folder cannot be made"));
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return failure(isLackOfRights(errno), qt_error_string(errno));
    return std::nullopt;
}

} // namespace

FileContent readRegularFile(const QString& path, qint64 maxSize)
{
    // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer; the type
    // check below then refuses it.
    const Descriptor descriptor(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (descriptor.fd() < 0) {
        // A missing file is not an error: the default FileContent is Missing, with no bytes.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return unreadable(qt_error_string(errno));
    }
    struct stat info = {};
    if (::fstat(descriptor.fd(), &info) != 0)
        return unreadable(qt_error_string(errno));
    if (!S_ISREG(info.st_mode))
        return unreadable(QStringLiteral("it is not a regular file"));
    QFile file;
    if (!file.open(descriptor.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return unreadable(file.errorString());
    // Reading maxSize + 1 bytes tells an oversize file apart from one of exactly maxSize: with
    // maxSize 10, an 11-byte result is refused.
    QByteArray bytes = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError)
        return unreadable(file.errorString());
    if (bytes.size() > maxSize)
        return unreadable(QStringLiteral("it is larger than %1 bytes").arg(maxSize));
    return {FileContent::State::Read, std::move(bytes), {}};
}

std::optional<ReplaceFailure> replaceOwnFile(const QString& path, const QByteArray& content)
{
    if (auto obstacle = obstacleAt(path))
        return obstacle;
    // QSaveFile writes a new file beside the old one and renames it over the old one only on success.
    QSaveFile file(path);
    // Unbuffered, so nothing waits in QFile's buffer while writeAll writes to the raw handle.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(false, file.errorString());
    if (const int error = writeAll(static_cast<int>(file.handle()), content))
        return failure(false, qt_error_string(error));
    // fsync comes before commit so the data is on disk before the rename puts the new file in
    // place of the old one.
    if (::fsync(static_cast<int>(file.handle())) != 0)
        return failure(false, qt_error_string(errno));
    if (!file.commit())
        return failure(false, file.errorString());
    return std::nullopt;
}

FolderLock::FolderLock(const QString& folder, std::chrono::milliseconds wait)
    : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    // held stays false when the folder cannot be opened or the lock is not gained in time; the
    // caller goes on either way.
    m_held = m_fd >= 0 && lockWithin(m_fd, wait) == NamedMutex::WaitResult::Acquired;
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace platform
