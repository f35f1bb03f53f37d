#pragma once

#include <QString>

#include <memory>

namespace platform {

// A lock shared by every process that opens the same name; a holder that dies releases it.
class NamedMutex {
public:
    enum class WaitResult { Acquired, TimedOut, Failed };

    virtual ~NamedMutex() = default;
    virtual WaitResult wait(int timeoutMs) = 0;
    // Releases the mutex if this process holds it.
    virtual void release() = 0;
};

class NamedMutexFactory {
public:
    virtual ~NamedMutexFactory() = default;
    // Creates the mutex or opens the existing one, not owned yet.
    virtual std::unique_ptr<NamedMutex> open(const QString& name) = 0;
};

} // namespace platform
