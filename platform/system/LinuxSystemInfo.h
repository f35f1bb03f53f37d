/*
 * The Linux answers to the system queries: no Windows version flags, biases from the system zone,
 * the path from /proc.
 */
#pragma once

#include "SystemInfo.h"

class QTimeZone;

namespace platform {

class LinuxSystemInfo final : public SystemInfo {
public:
    WindowsVersionFlags versionFlags() override { return {}; }
    TimeZoneBiases timeZoneBiases() override;
    QString executablePath() override;

    static TimeZoneBiases biasesOf(const QTimeZone& zone, int year);
};

} // namespace platform
