#pragma once

#include "DisplayServer.h"

#include <memory>

struct xcb_connection_t;

namespace platform {

// Asks the display server of the platform Qt will load before Qt starts, since Qt aborts the process when it
// cannot open its display. The X server of $DISPLAY is asked on a connection of its own, a Wayland
// compositor by its socket; other platforms report for themselves.
//
// The X connection stays open while the program runs: an X server with no other client resets itself when
// its last client leaves, and a connection made during that reset (Qt's, a moment later) is refused.
class XcbDisplayServer final : public DisplayServer {
public:
    std::optional<QString> unavailableReason() override;
    bool isParentWindow(std::uint32_t window) override;

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };

    std::optional<QString> x11UnavailableReason();
    // Null when the display cannot be opened.
    xcb_connection_t* connection();

    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
    // Why the connection failed: one of xcb's XCB_CONN_ codes.
    int m_error = 0;
};

} // namespace platform
