#pragma once

#include "Clock.h"

#include <QTimeZone>

namespace platform {

// The system's clock in the time zone the system had when the clock was made, as the C library's localtime()
// keeps the zone it read first. Qt's own local time reads the zone file again on every call, and the
// counters read the clock a hundred times a second.
class SystemClock final : public Clock {
public:
    QDateTime now() override;

private:
    const QTimeZone m_zone = QTimeZone::systemTimeZone();
};

} // namespace platform
