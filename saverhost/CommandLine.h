#pragma once

#include "SaverMode.h"

#include <QStringList>

#include <cstdint>
#include <optional>

namespace saverhost {

struct CommandLine {
    SaverMode mode = SaverMode::Config;
    std::int32_t parentWindow = 0;
    // Started by the X screen-saver daemon: a preview that fills the daemon's window at full speed, one
    // process per monitor. Window 0 stands for the root window.
    bool daemonHack = false;
    bool operator==(const CommandLine&) const = default;
};

// The arguments after the program name; daemonWindow is the daemon's XSCREENSAVER_WINDOW. Empty when the
// process must end at once: a preview or password change without a usable window handle.
std::optional<CommandLine> ParseCommandLine(const QStringList& arguments, const QString& daemonWindow = {});

// A window handle as the system writes it: a signed 32-bit integer, decimal, or hexadecimal after "$" or
// "0x".
std::optional<std::int32_t> ParseWindowHandle(const QString& text);

} // namespace saverhost
