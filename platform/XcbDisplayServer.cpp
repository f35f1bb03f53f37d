/*
 * Checks over its own XCB connection whether the X display can show the saver and whether a given
 * window still exists, and registers an XcbDisplayServer as the real DisplayServer. connection()
 * opens the connection the first time it is needed and keeps it; unavailableReason() and
 * windowExists() both go through it.
 */
#include "XcbDisplayServer.h"

#include "Service.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The platform plugin Qt will load: the first of QT_QPA_PLATFORM's names, without its options.
bool qtUsesX11()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0);
    const QString name = platform.section(QLatin1Char(':'), 0, 0);
    // An unset or empty QT_QPA_PLATFORM counts as xcb; "xcb:foo=1;wayland" gives "xcb".
    return name.isEmpty() || name == QLatin1String("xcb");
}

} // namespace

void XcbDisplayServer::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

xcb_connection_t* XcbDisplayServer::connection()
{
    if (!m_connection) {
        m_connection.reset(xcb_connect(nullptr, nullptr));
        // The object xcb_connect() returns is kept only when it has no error; otherwise it is
        // released, and the next call tries again.
        if (xcb_connection_has_error(m_connection.get()))
            m_connection.reset();
    }
    return m_connection.get();
}

std::optional<QString> XcbDisplayServer::unavailableReason()
{
    if (!qtUsesX11())
        return std::nullopt;
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("No X display to show the saver on: DISPLAY is not set.");
    if (!connection())
        return QStringLiteral("Cannot open the X display \"%1\" to show the saver on.").arg(display);
    return std::nullopt;
}

bool XcbDisplayServer::windowExists(std::uint32_t window)
{
    xcb_connection_t* server = connection();
    // Window 0 is never queried and reads as absent.
    if (!server || window == 0)
        return false;
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(server, xcb_get_geometry(server, window), &error);
    const bool exists = reply != nullptr;
    // The window exists when a geometry reply comes back; XCB allocates the reply and the error
    // with malloc, so both are freed, and freeing the one that is null does nothing.
    std::free(error);
    std::free(reply);
    return exists;
}

template <>
DisplayServer& realService<DisplayServer>()
{
    static XcbDisplayServer server;
    return server;
}

} // namespace platform
