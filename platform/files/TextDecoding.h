#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// Text from a file that this program, a person or a Windows program wrote: UTF-8 where the bytes are valid
// UTF-8, otherwise Windows' Western code page (Windows-1252), the encoding of files written there. A leading
// byte-order mark stays a character.
QString fromUtf8OrWindows1252(QByteArrayView bytes);

} // namespace platform
