#pragma once

#include "platform/Clock.h"

namespace platform {

// A clock that stands at the time the test gives it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(const QDateTime& start)
        : time(start)
    {}

    QDateTime now() override { return time; }

    QDateTime time;
};

} // namespace platform
