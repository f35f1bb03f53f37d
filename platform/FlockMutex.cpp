/*
 * Implements the named mutex as an advisory flock() on a lock file and registers a factory for it
 * as the real NamedMutexFactory service. The constructor opens or creates the file once. wait
 * polls a non-blocking exclusive lock until the deadline, and release unlocks only a lock this
 * object holds. Closing the descriptor in the destructor also drops a held lock.
 */
#include "FlockMutex.h"

#include "Service.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(20);
}

FlockMutex::FlockMutex(const QString& lockFilePath)
{
    const QByteArray path = QFile::encodeName(lockFilePath);
    // O_NOFOLLOW refuses a symbolic link at the lock path, and mode 0600 keeps a newly created
    // file private to its owner.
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
    // A timeout of 0 still makes one attempt, because the deadline is checked only after the first
    // try.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return WaitResult::Acquired;
        }
        // EWOULDBLOCK means another holder has the lock and EINTR means a signal interrupted the
        // call, so both lead to another try; any other error ends the wait.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return WaitResult::Failed;
        if (std::chrono::steady_clock::now() >= deadline)
            return WaitResult::TimedOut;
        std::this_thread::sleep_for(kPollInterval);
    }
}

void FlockMutex::release()
{
    if (m_held && m_fd >= 0)
        ::flock(m_fd, LOCK_UN);
    m_held = false;
}

QString FlockMutex::lockFilePathFor(const QString& name)
{
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty())
        return runtimeDir + QLatin1Char('/') + name + QStringLiteral(".lock");
    // Like a session-local mutex, the shared temporary folder keeps users apart.
    return QDir::tempPath() + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(::getuid()) +
           QStringLiteral(".lock");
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
