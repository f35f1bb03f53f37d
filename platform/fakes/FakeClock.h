#pragma once

#include "platform/system/Clock.h"

#include <QDateTime>
#include <QTimeZone>

namespace platform {

// A clock that stands at the local date and time the test gives it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(const QDateTime& start)
        : time(start)
    {}

    qint64 localMSecs() override
    {
        return QDateTime(time.date(), time.time(), QTimeZone::utc()).toMSecsSinceEpoch();
    }

    QDateTime time;
};

} // namespace platform
