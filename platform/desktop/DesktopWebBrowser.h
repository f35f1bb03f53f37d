#pragma once

#include "WebBrowser.h"

namespace platform {

// The desktop's default browser, reached through QDesktopServices (xdg-open on X11).
class DesktopWebBrowser final : public WebBrowser {
public:
    void open(const QString& text) override;
};

} // namespace platform
