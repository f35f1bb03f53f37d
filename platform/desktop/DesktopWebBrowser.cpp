/*
 * Opens a text in the desktop's browser only when webAddressUrl() accepts it, and registers a
 * DesktopWebBrowser as the real WebBrowser.
 */
#include "DesktopWebBrowser.h"

#include "WebAddress.h"
#include "platform/Service.h"

#include <QDesktopServices>

namespace platform {

void DesktopWebBrowser::open(const QString& text)
{
    if (const auto url = webAddressUrl(text))
        QDesktopServices::openUrl(*url);
}

template <>
WebBrowser& realService<WebBrowser>()
{
    static DesktopWebBrowser browser;
    return browser;
}

} // namespace platform
