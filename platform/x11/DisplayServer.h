#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// The window system, asked before the program makes its first window.
class DisplayServer {
public:
    virtual ~DisplayServer() = default;
    // Empty when the program can show windows; otherwise one line that says why it cannot.
    virtual std::optional<QString> unavailableReason() = 0;
    // Whether another program's window with this id exists now and can hold a window that shows: a pixmap
    // or a window that only takes input cannot.
    virtual bool isParentWindow(std::uint32_t window) = 0;
};

} // namespace platform
