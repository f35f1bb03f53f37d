#pragma once

#include "SystemProxy.h"

namespace platform {

// The proxy of the http_proxy (or HTTP_PROXY) environment variable, read as a one-entry setting, and the
// hosts of no_proxy (or NO_PROXY), as curl and other Linux programs read them.
class LinuxSystemProxy final : public SystemProxy {
public:
    QString proxyServer() override;
    QString proxyBypass() override;
};

} // namespace platform
