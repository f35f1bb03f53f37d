#pragma once

#include "Clock.h"

#include <QTimeZone>

#include <functional>
#include <mutex>

namespace platform {

// The system's clock in the time zone the system had when the clock was made, as the C library's localtime()
// keeps the zone it read first. The counters read the clock a hundred times a second, and a time-zone
// conversion costs far more than the rest of a counter; so the zone's offset is looked up once and kept
// until the zone's next transition, which gives the same local time for every instant.
class SystemClock final : public Clock {
public:
    SystemClock();
    // A clock in `zone` that reads universal time, in milliseconds since 1970, from `utcNow`.
    SystemClock(const QTimeZone& zone, std::function<qint64()> utcNow);

    qint64 localMSecs() override;

private:
    void findOffset(qint64 utc);

    const QTimeZone m_zone;
    const std::function<qint64()> m_utcNow;
    std::mutex m_mutex;
    // The offset in milliseconds holds for every instant from m_from up to, not including, m_until.
    qint64 m_from = 0;
    qint64 m_until = 0;
    qint64 m_offset = 0;
};

} // namespace platform
