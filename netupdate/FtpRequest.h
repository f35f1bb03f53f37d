#pragma once

#include "TextError.h"

#include <QString>
#include <QStringList>

namespace netupdate {

// Why an upload failed, in the text people see.
class FtpError : public TextError {
public:
    using TextError::TextError;
};

// What an upload is given: the texts of the FTP group as typed, and the file the last export wrote.
struct FtpUploadRequest {
    QString Host;
    QString PortText;
    QString UserID;
    QString Password;
    QString Directory;
    QString LocalPath;
};

// The port a port text names. The text is a whole decimal number: digits with an optional sign, blanks
// around them ignored. Any other text, an empty one included, is "'<text>' is not a valid integer value";
// a number outside 1..65535 is refused too. Both throw FtpError.
int FtpPortNumber(const QString& text);

// The directories an upload changes into, in order: the non-empty parts of the text between "/" signs.
// Each is taken relative to the one before, starting at the login directory, so a leading "/" does not
// lead to the server's root.
QStringList FtpDirectoryParts(const QString& directory);

} // namespace netupdate
