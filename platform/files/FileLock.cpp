/*
 * Takes an exclusive flock() by retrying a non-blocking attempt every 20 ms until a steady-clock
 * deadline; FolderLock locks a read-only reopening of an open folder for its own lifetime.
 */
#include "FileLock.h"

#include "OwnFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>

namespace platform {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

int openForLocking(const OwnFolder& folder)
{
    // The folder is reopened as "." relative to itself; a folder that failed to open gives -1,
    // which the constructor skips.
    return folder.fd() < 0 ? -1 : ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

LockResult lockWithin(int fd, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return LockResult::Acquired;
        // An interruption is treated like a busy lock: it sleeps and retries within the same
        // deadline.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return LockResult::Failed;
        // A zero timeout still makes one attempt before giving up.
        if (std::chrono::steady_clock::now() >= deadline)
            return LockResult::TimedOut;
        std::this_thread::sleep_for(kPollInterval);
    }
}

FolderLock::FolderLock(const OwnFolder& folder, std::chrono::milliseconds wait)
    : m_descriptor(openForLocking(folder))
{
    if (m_descriptor.fd() >= 0)
        lockWithin(m_descriptor.fd(), wait);
}

} // namespace platform
