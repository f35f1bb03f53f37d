#pragma once

class QString;

namespace platform {

// The user's web browser.
class WebBrowser {
public:
    virtual ~WebBrowser() = default;
    // Shows the web address the text stands for (webAddressUrl). A text that is no web address is silently
    // not opened, and a browser that does not start says nothing either.
    virtual void open(const QString& text) = 0;
};

} // namespace platform
