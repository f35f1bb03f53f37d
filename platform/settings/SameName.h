#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// Key paths and value names match in any letter case, as the Windows registry matches them: two names are
// the same when their case-folded forms are. Each character folds to one character, so folding keeps a
// name's length.
QString foldedName(QStringView name);
bool sameName(QStringView a, QStringView b);

} // namespace platform
