#include "SystemClock.h"

#include "Service.h"

namespace platform {

QDateTime SystemClock::now()
{
    return QDateTime::currentDateTime();
}

template <>
Clock& realService<Clock>()
{
    static SystemClock clock;
    return clock;
}

} // namespace platform
