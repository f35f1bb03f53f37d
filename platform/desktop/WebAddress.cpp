#include "WebAddress.h"

#include <QString>

namespace platform {

std::optional<QUrl> webAddressUrl(const QString& text)
{
    QString address = text.trimmed();
    if (address.startsWith(u"www.", Qt::CaseInsensitive))
        address.prepend(u"http://");
    // Tolerant parsing percent-encodes what a person may type (a blank in a path) instead of refusing it.
    const QUrl url(address, QUrl::TolerantMode);
    const bool web = url.scheme() == u"http" || url.scheme() == u"https";
    if (!url.isValid() || !web || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace platform
