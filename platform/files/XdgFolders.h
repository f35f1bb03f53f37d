#pragma once

#include <QString>

namespace platform {

// The base folders of the XDG rules. A variable that is unset, empty or not an absolute path counts as unset,
// and so does each such entry of a list.

// $XDG_CONFIG_HOME, else ~/.config.
QString xdgConfigHome();
// The first entry of $XDG_CONFIG_DIRS, else /etc/xdg.
QString xdgFirstConfigDir();
// $XDG_CACHE_HOME, else ~/.cache.
QString xdgCacheHome();
// $XDG_RUNTIME_DIR; empty when there is none.
QString xdgRuntimeDir();

} // namespace platform
