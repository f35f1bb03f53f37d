/*
 * Reads the HTTP proxy from the environment, with lower-case http_proxy taking precedence, and
 * registers it as the real SystemProxy service.
 */
#include "LinuxSystemProxy.h"

#include "Service.h"

namespace platform {

QString LinuxSystemProxy::proxyServer()
{
    const QString lowerCase = qEnvironmentVariable("http_proxy");
    return lowerCase.isEmpty() ? qEnvironmentVariable("HTTP_PROXY") : lowerCase;
}

template <>
SystemProxy& realService<SystemProxy>()
{
    static LinuxSystemProxy proxy;
    return proxy;
}

} // namespace platform
