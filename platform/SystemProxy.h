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
};

} // namespace platform
