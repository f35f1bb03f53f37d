#pragma once

#include <QDateTime>

namespace platform {

// The wall clock, in local time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
};

} // namespace platform
