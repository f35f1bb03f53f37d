/*
 * Reads the proxy settings from environment variables, the lower-case name first and the
 * upper-case name as fallback; realService returns one static instance.
 */
#include "LinuxSystemProxy.h"

#include "platform/Service.h"

namespace platform {

namespace {

// The lower-case spelling first, as curl reads these variables.
QString environmentVariable(const char* lowerCase, const char* upperCase)
{
    const QString value = qEnvironmentVariable(lowerCase);
    // An empty lower-case value counts as unset, so an empty http_proxy does not hide a set
    // HTTP_PROXY.
    return value.isEmpty() ? qEnvironmentVariable(upperCase) : value;
}

} // namespace

QString LinuxSystemProxy::proxyServer()
{
    return environmentVariable("http_proxy", "HTTP_PROXY");
}

QString LinuxSystemProxy::proxyBypass()
{
    return environmentVariable("no_proxy", "NO_PROXY");
}

template <>
SystemProxy& realService<SystemProxy>()
{
    static LinuxSystemProxy proxy;
    return proxy;
}

} // namespace platform
