#pragma once

#include "platform/desktop/WebAddress.h"
#include "platform/desktop/WebBrowser.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

// Records every text it is asked to open, and the addresses a real browser would have been given.
class FakeWebBrowser final : public WebBrowser {
public:
    void open(const QString& text) override
    {
        asked.append(text);
        if (const auto url = webAddressUrl(text))
            opened.append(*url);
    }

    QStringList asked;
    QList<QUrl> opened;
};

} // namespace platform
