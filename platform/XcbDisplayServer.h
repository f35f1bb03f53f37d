#pragma once

#include "DisplayServer.h"

#include <memory>

struct xcb_connection_t;

namespace platform {

// Asks the X server of $DISPLAY on a connection of its own, so it can answer before Qt starts (Qt aborts the
// process when it cannot open the display). Platforms other than Qt's xcb report for themselves.
//
// The connection stays open while the program runs: an X server with no other client resets itself when
// its last client leaves, and a connection made during that reset (Qt's, a moment later) is refused.
class XcbDisplayServer final : public DisplayServer {
public:
    std::optional<QString> unavailableReason() override;
    bool windowExists(std::uint32_t window) override;

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };

    // Null when the display cannot be opened.
    xcb_connection_t* connection();

    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
};

} // namespace platform
