#pragma once

#include <QString>

namespace platform {

struct WindowsVersionFlags {
    bool isWin95 = false;
    bool isWin98 = false;
};

// Minutes, with the meaning and signs of the Windows time-zone record: universal time = local time + bias.
struct TimeZoneBiases {
    int bias = 0;
    int standardBias = 0;
    int daylightBias = 0;
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual WindowsVersionFlags versionFlags() = 0;
    virtual TimeZoneBiases timeZoneBiases() = 0;
    // The running executable's path, in the letter case the system reports it.
    virtual QString executablePath() = 0;
};

} // namespace platform
