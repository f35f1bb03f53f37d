#include "FlockMutex.h"

#include "platform/Service.h"
#include "platform/files/OwnFile.h"
#include "platform/files/XdgFolders.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);
const QString kPrivateFolder = QStringLiteral("ZorelFilmScreenSaver");

// A folder of this user's that no other user can write; false when it cannot be made so.
bool isPrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod(path.constData(), 0700) == 0;
}

} // namespace

FlockMutex::FlockMutex(const QString& lockFilePath)
{
    if (lockFilePath.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(lockFilePath);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

FlockMutex::~FlockMutex()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

NamedMutex::WaitResult FlockMutex::wait(int timeoutMs)
{
    if (m_fd < 0)
        return WaitResult::Failed;
    const WaitResult result = lockWithin(m_fd, std::chrono::milliseconds(timeoutMs));
    m_held = result == WaitResult::Acquired;
    return result;
}

void FlockMutex::release()
{
    if (m_held && m_fd >= 0)
        ::flock(m_fd, LOCK_UN);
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
    return folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

std::unique_ptr<NamedMutex> FlockMutexFactory::open(const QString& name)
{
    return std::make_unique<FlockMutex>(FlockMutex::lockFilePathFor(name));
}

NamedMutex::WaitResult lockWithin(int fd, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return NamedMutex::WaitResult::Acquired;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return NamedMutex::WaitResult::Failed;
        if (std::chrono::steady_clock::now() >= deadline)
            return NamedMutex::WaitResult::TimedOut;
        std::this_thread::sleep_for(kPollInterval);
    }
}

template <>
NamedMutexFactory& realService<NamedMutexFactory>()
{
    static FlockMutexFactory factory;
    return factory;
}

} // namespace platform
