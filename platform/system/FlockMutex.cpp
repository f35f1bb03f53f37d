/*
 * Locks a named mutex with flock() on a lock file: the factory builds the path, the constructor
 * opens the file once, and wait() and release() lock and unlock it through that descriptor. m_held
 * records whether the last wait succeeded, so release() unlocks only a lock this object took.
 */
#include "FlockMutex.h"

#include "platform/Service.h"
#include "platform/files/FileLock.h"
#include "platform/files/OwnFolder.h"
#include "platform/files/XdgFolders.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QString kPrivateFolder = QStringLiteral("ZorelFilmScreenSaver");

// A folder of this user's that no other user can write; false when it cannot be made so.
bool isPrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat info = {};
    // lstat does not follow links, so a symbolic link in the folder's place is refused, as is a
    // folder owned by another user.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // Any group or other permission bits are cleared; a failing chmod leaves the folder refused.
    return (info.st_mode & 077) == 0 || ::chmod(path.constData(), 0700) == 0;
}

NamedMutex::WaitResult waitResultOf(LockResult result)
{
    switch (result) {
    case LockResult::Acquired:
        return NamedMutex::WaitResult::Acquired;
    case LockResult::TimedOut:
        return NamedMutex::WaitResult::TimedOut;
    case LockResult::Failed:
        break;
    }
    return NamedMutex::WaitResult::Failed;
}

int openLockFile(const QString& path)
{
    if (path.isEmpty())
        return -1;
    // O_NOFOLLOW refuses a link at the file's name, and O_CLOEXEC keeps the descriptor out of
    // child programs.
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

} // namespace

FlockMutex::FlockMutex(const QString& lockFilePath)
    : m_file(openLockFile(lockFilePath))
{}

NamedMutex::WaitResult FlockMutex::wait(int timeoutMs)
{
    if (m_file.fd() < 0)
        return WaitResult::Failed;
    const WaitResult result = waitResultOf(lockWithin(m_file.fd(), std::chrono::milliseconds(timeoutMs)));
    m_held = result == WaitResult::Acquired;
    return result;
}

void FlockMutex::release()
{
    if (m_held && m_file.fd() >= 0)
        ::flock(m_file.fd(), LOCK_UN);
    m_held = false;
}

QString FlockMutex::lockFilePathFor(const QString& name)
{
    QString folder = xdgRuntimeDir();
    if (folder.isEmpty()) {
        const QString cache = xdgCacheHome();
        // As the XDG rules ask of a base folder that is missing.
        makeFolders(cache, 0700);
        folder = cache + QLatin1Char('/') + kPrivateFolder;
        if (!isPrivateFolder(folder))
            return {};
    }
    // For example, name "X" with runtime folder /run/user/1000 gives /run/user/1000/X.lock.
    return folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

std::unique_ptr<NamedMutex> FlockMutexFactory::open(const QString& name)
{
    return std::make_unique<FlockMutex>(FlockMutex::lockFilePathFor(name));
}

template <>
NamedMutexFactory& realService<NamedMutexFactory>()
{
    static FlockMutexFactory factory;
    return factory;
}

} // namespace platform
