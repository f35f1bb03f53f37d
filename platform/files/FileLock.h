#pragma once

#include "Descriptor.h"

#include <chrono>

namespace platform {

class OwnFolder;

enum class LockResult { Acquired, TimedOut, Failed };

// An exclusive flock() on an open file or folder, tried again and again until the time is up.
LockResult lockWithin(int fd, std::chrono::milliseconds timeout);

// Excludes other processes from a folder's files while one reads, changes and writes them back, for as long
// as this object lives. It waits at most the time given; past it, or when the folder cannot be locked, the
// work goes on without the lock: files are replaced whole either way, so at worst one of two simultaneous
// saves wins.
class FolderLock final {
public:
    // Unused, the lock would end at once.
    [[nodiscard]] FolderLock(const OwnFolder& folder, std::chrono::milliseconds wait);

private:
    // The folder opened for reading, which flock() takes, unlike the open folder's path-only descriptor.
    Descriptor m_descriptor;
};

} // namespace platform
