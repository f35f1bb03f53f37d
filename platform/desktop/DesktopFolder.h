#pragma once

#include <QString>

namespace platform {

// The user's desktop folder: the XDG desktop directory where it exists, else the home folder.
QString desktopFolder();

} // namespace platform
