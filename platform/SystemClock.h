#pragma once

#include "Clock.h"

namespace platform {

class SystemClock final : public Clock {
public:
    QDateTime now() override;
};

} // namespace platform
