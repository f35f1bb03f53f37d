#pragma once

#include <QString>

namespace netupdate {

// The proxy for HTTP out of the system's proxy setting: the setting itself when it is one entry without
// "=", otherwise the value of its first entry named "http" in any letter case; empty when there is none.
QString HttpProxyOf(const QString& proxyServer);

// The system's HTTP proxy as "host[:port]", empty for a direct connection. Throws when the system's
// setting cannot be read.
QString GetSystemHttpProxy();

// The hosts the system reaches without its proxy, in the form HttpClient::setNoProxy takes.
QString GetSystemProxyBypass();

bool IsInternetConnected();

} // namespace netupdate
