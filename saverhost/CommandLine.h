#pragma once

#include "SaverMode.h"

#include <QStringList>

#include <cstdint>
#include <optional>

namespace saverhost {

struct CommandLine {
    SaverMode mode = SaverMode::Config;
    std::int32_t parentWindow = 0;
    bool operator==(const CommandLine&) const = default;
};

// The arguments after the program name. Empty when the process must end at once: a preview or password
// change without a usable window handle.
std::optional<CommandLine> ParseCommandLine(const QStringList& arguments);

// A window handle as the system writes it: a signed 32-bit integer, decimal, or hexadecimal after "$" or
// "0x".
std::optional<std::int32_t> ParseWindowHandle(const QString& text);

} // namespace saverhost
