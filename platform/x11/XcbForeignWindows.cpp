/*
 * Answers questions about other clients' X windows with requests on the xcb connection Qt already
 * holds. Without a QGuiApplication, or when it has no X11 native interface, each query returns an
 * empty answer: no size, or window 0.
 */
#include "XcbForeignWindows.h"

#include "platform/Service.h"

#include <QGuiApplication>

#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

std::optional<QSize> XcbForeignWindows::clientSize(std::uint32_t window)
{
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), &error);
    // Any error reply is freed at once; only whether a geometry reply came back decides the
    // result.
    std::free(error);
    if (!reply)
        return std::nullopt;
    const QSize size(reply->width, reply->height);
    std::free(reply);
    return size;
}

std::uint32_t XcbForeignWindows::rootWindow()
{
    xcb_connection_t* c = connection();
    if (!c)
        return 0;
    // The root of the first screen the server's setup lists.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

template <>
ForeignWindows& realService<ForeignWindows>()
{
    static XcbForeignWindows windows;
    return windows;
}

} // namespace platform
