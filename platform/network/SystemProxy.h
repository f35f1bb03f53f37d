#pragma once

#include <QString>

namespace platform {

// The system's stored proxy setting, in the form of the Windows "ProxyServer" value: either one
// "host[:port]" entry, or ";"-separated "scheme=host[:port]" entries. Empty when none is stored;
// throws, with the text people see, when the stored setting cannot be read as text.
class SystemProxy {
public:
    virtual ~SystemProxy() = default;
    virtual QString proxyServer() = 0;
    // The hosts reached without the proxy, as curl reads them: names, domains and addresses separated by
    // commas, "*" for every host. Empty when every host goes through the proxy.
    virtual QString proxyBypass() = 0;
};

} // namespace platform
