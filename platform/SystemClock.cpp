/*
 * Reads the current time in the zone captured when the clock was made, and registers a SystemClock
 * as the real Clock service.
 */
#include "SystemClock.h"

#include "Service.h"

namespace platform {

QDateTime SystemClock::now()
{
    if (!m_zone.isValid())
        return QDateTime::currentDateTime();
    return QDateTime::currentDateTimeUtc().toTimeZone(m_zone);
}

template <>
Clock& realService<Clock>()
{
    static SystemClock clock;
    return clock;
}

} // namespace platform
