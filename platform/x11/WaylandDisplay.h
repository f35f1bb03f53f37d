#pragma once

#include <QString>

#include <optional>

namespace platform {

// Empty when a Wayland compositor takes connections where $WAYLAND_DISPLAY says (default "wayland-0" in
// $XDG_RUNTIME_DIR); otherwise one line that says why the program cannot show windows there.
std::optional<QString> waylandUnavailableReason();

} // namespace platform
