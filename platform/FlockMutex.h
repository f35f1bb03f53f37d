#pragma once

#include "NamedMutex.h"

namespace platform {

// flock() on a file named after the mutex in $XDG_RUNTIME_DIR (else the temporary folder, per user).
class FlockMutex final : public NamedMutex {
public:
    explicit FlockMutex(const QString& lockFilePath);
    ~FlockMutex() override;
    FlockMutex(const FlockMutex&) = delete;
    FlockMutex& operator=(const FlockMutex&) = delete;

    WaitResult wait(int timeoutMs) override;
    void release() override;

    static QString lockFilePathFor(const QString& name);

private:
    int m_fd = -1;
    bool m_held = false;
};

class FlockMutexFactory final : public NamedMutexFactory {
public:
    std::unique_ptr<NamedMutex> open(const QString& name) override;
};

} // namespace platform
