#include "XcbDisplayServer.h"

#include "WaylandDisplay.h"
#include "platform/Service.h"

#include <QStringList>

#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The platform plugins Qt will try, in its order: QT_QPA_PLATFORM's names without their options; X11 when
// none is named.
QStringList qtPlatforms()
{
    QStringList names;
    for (const QString& entry : qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'))) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0);
        if (!name.isEmpty())
            names.append(name);
    }
    if (names.isEmpty())
        names.append(QStringLiteral("xcb"));
    return names;
}

} // namespace

void XcbDisplayServer::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

xcb_connection_t* XcbDisplayServer::connection()
{
    if (!m_connection) {
        // Asked for the screen number, xcb also checks that the server has that screen.
        int screen = 0;
        m_connection.reset(xcb_connect(nullptr, &screen));
        m_error = xcb_connection_has_error(m_connection.get());
        if (m_error != 0)
            m_connection.reset();
    }
    return m_connection.get();
}

std::optional<QString> XcbDisplayServer::unavailableReason()
{
    // Qt takes the first platform that starts; the program cannot start only when none of them can.
    std::optional<QString> firstReason;
    for (const QString& platform : qtPlatforms()) {
        std::optional<QString> reason;
        if (platform == QLatin1String("xcb"))
            reason = x11UnavailableReason();
        else if (platform.startsWith(QLatin1String("wayland")))
            reason = waylandUnavailableReason();
        if (!reason)
            return std::nullopt;
        if (!firstReason)
            firstReason = reason;
    }
    return firstReason;
}

std::optional<QString> XcbDisplayServer::x11UnavailableReason()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("No X display to show the saver on: DISPLAY is not set.");
    if (connection())
        return std::nullopt;
    if (m_error == XCB_CONN_CLOSED_INVALID_SCREEN)
        return QStringLiteral("The X display \"%1\" has no such screen to show the saver on.").arg(display);
    return QStringLiteral("Cannot open the X display \"%1\" to show the saver on.").arg(display);
}

bool XcbDisplayServer::isParentWindow(std::uint32_t window)
{
    xcb_connection_t* server = connection();
    if (!server || window == 0)
        return false;
    // A pixmap has no attributes, only a geometry; an input-only window cannot hold one that shows.
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(server, xcb_get_window_attributes(server, window), &error);
    const bool parent = reply && reply->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
    std::free(error);
    std::free(reply);
    return parent;
}

template <>
DisplayServer& realService<DisplayServer>()
{
    static XcbDisplayServer server;
    return server;
}

} // namespace platform
