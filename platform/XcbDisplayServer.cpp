#include "XcbDisplayServer.h"

#include "Service.h"

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace platform {

namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// The platform plugin Qt will load: the first of QT_QPA_PLATFORM's names, without its options.
bool qtUsesX11()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0);
    const QString name = platform.section(QLatin1Char(':'), 0, 0);
    return name.isEmpty() || name == QLatin1String("xcb");
}

// Null when the display cannot be opened.
Connection connectToDisplay()
{
    Connection connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()))
        return nullptr;
    return connection;
}

} // namespace

std::optional<QString> XcbDisplayServer::unavailableReason()
{
    if (!qtUsesX11())
        return std::nullopt;
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("No X display to show the saver on: DISPLAY is not set.");
    if (!connectToDisplay())
        return QStringLiteral("Cannot open the X display \"%1\" to show the saver on.").arg(display);
    return std::nullopt;
}

bool XcbDisplayServer::windowExists(std::uint32_t window)
{
    const Connection connection = connectToDisplay();
    if (!connection || window == 0)
        return false;
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), window), &error);
    const bool exists = reply != nullptr;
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
