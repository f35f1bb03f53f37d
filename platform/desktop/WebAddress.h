#pragma once

#include <QUrl>

#include <optional>

class QString;

namespace platform {

// The address a text stands for when it is a web address: an http or https address with a host, or a bare
// address starting "www.", taken as http. Blanks around the text do not count. Anything else (a file:
// address, a local path, a .desktop file, a command, an empty text) stands for none: these texts can come
// from a downloaded statistics file, and only a web address may ever reach the desktop's opener.
std::optional<QUrl> webAddressUrl(const QString& text);

} // namespace platform
