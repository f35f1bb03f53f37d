#pragma once

#include <QtGlobal>

namespace platform {

// The wall clock, in local time.
class Clock {
public:
    virtual ~Clock() = default;
    // The local date and time as milliseconds since 1970-01-01 00:00 of the local calendar: the instant
    // plus the local zone's offset from universal time at that instant.
    virtual qint64 localMSecs() = 0;
};

} // namespace platform
