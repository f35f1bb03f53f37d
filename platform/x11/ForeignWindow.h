#pragma once

#include <QSize>

#include <cstdint>
#include <optional>

namespace platform {

// Windows of other programs: the preview host's window, the screen-saver daemon's window.
class ForeignWindows {
public:
    virtual ~ForeignWindows() = default;
    // The client size in physical pixels; empty once the window no longer exists.
    virtual std::optional<QSize> clientSize(std::uint32_t window) = 0;
    // The root window of the default screen.
    virtual std::uint32_t rootWindow() = 0;
};

} // namespace platform
