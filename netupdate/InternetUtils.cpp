/*
 * Reads the system's proxy setting and connection state through platform services. HttpProxyOf
 * takes either one proxy for every protocol or semicolon-separated "scheme=host" entries.
 */
#include "InternetUtils.h"

#include "platform/Service.h"
#include "platform/network/NetworkConnection.h"
#include "platform/network/SystemProxy.h"

#include <QStringList>

namespace netupdate {

QString HttpProxyOf(const QString& proxyServer)
{
    // A trailing ";" makes one more, empty entry.
    const QStringList entries = proxyServer.split(QLatin1Char(';'));
    // For example, "proxy:8080" is returned whole, while "http=a:80;https=b:443" goes to the loop
    // and gives "a:80".
    if (entries.size() == 1 && !entries.first().contains(QLatin1Char('=')))
        return entries.first();
    for (const QString& entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals >= 0 &&
            QStringView(entry).left(equals).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
            return entry.mid(equals + 1);
    }
    // For example, "https=b:443" alone gives an empty text, which means a direct connection.
    return {};
}

QString GetSystemHttpProxy()
{
    return HttpProxyOf(platform::service<platform::SystemProxy>().proxyServer());
}

QString GetSystemProxyBypass()
{
    return platform::service<platform::SystemProxy>().proxyBypass();
}

bool IsInternetConnected()
{
    return platform::service<platform::NetworkConnection>().isInternetConnected();
}

} // namespace netupdate
