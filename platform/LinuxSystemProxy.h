#pragma once

#include "SystemProxy.h"

namespace platform {

// The proxy of the http_proxy (or HTTP_PROXY) environment variable, read as a one-entry setting.
class LinuxSystemProxy final : public SystemProxy {
public:
    QString proxyServer() override;
};

} // namespace platform
