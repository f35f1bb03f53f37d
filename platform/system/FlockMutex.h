#pragma once

#include "NamedMutex.h"
#include "platform/files/Descriptor.h"

namespace platform {

// flock() on a file named after the mutex in $XDG_RUNTIME_DIR, else in a folder of the user's own that no
// one else can write (created 0700 in the user's cache folder), so another user cannot hold the lock.
class FlockMutex final : public NamedMutex {
public:
    // An empty path gives a mutex whose wait fails at once.
    explicit FlockMutex(const QString& lockFilePath);

    WaitResult wait(int timeoutMs) override;
    void release() override;

    // Empty when there is no folder that only this user can write.
    static QString lockFilePathFor(const QString& name);

private:
    Descriptor m_file;
    bool m_held = false;
};

class FlockMutexFactory final : public NamedMutexFactory {
public:
    std::unique_ptr<NamedMutex> open(const QString& name) override;
};

} // namespace platform
