#pragma once

#include "ForeignWindow.h"

namespace platform {

// Asks the X server through Qt's own connection; a vanished window is an error reply, never a crash.
class XcbForeignWindows final : public ForeignWindows {
public:
    std::optional<QSize> clientSize(std::uint32_t window) override;
    std::uint32_t rootWindow() override;
};

} // namespace platform
