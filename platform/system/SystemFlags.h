#pragma once

#include <QList>
#include <QMutex>

#include <cstdint>

namespace platform {

// The system-wide parameters a full-screen saver sets: screen saving active, saver running, task switching.
class SystemFlags {
public:
    virtual ~SystemFlags() = default;
    virtual void systemParametersInfo(std::uint32_t action, std::uint32_t uiParam) = 0;
};

// X11 has no such parameters: the calls are recorded and change nothing.
class RecordedSystemFlags final : public SystemFlags {
public:
    struct Call {
        std::uint32_t action;
        std::uint32_t uiParam;
        bool operator==(const Call&) const = default;
    };

    void systemParametersInfo(std::uint32_t action, std::uint32_t uiParam) override
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append({action, uiParam});
    }
    QList<Call> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

private:
    mutable QMutex m_mutex;
    QList<Call> m_calls;
};

} // namespace platform
