#pragma once

#include "DisplayServer.h"

namespace platform {

// Asks the X server of $DISPLAY on a connection of its own, so it can answer before Qt starts (Qt aborts the
// process when it cannot open the display). Platforms other than Qt's xcb report for themselves.
class XcbDisplayServer final : public DisplayServer {
public:
    std::optional<QString> unavailableReason() override;
    bool windowExists(std::uint32_t window) override;
};

} // namespace platform
