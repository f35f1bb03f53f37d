#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

class OwnFolder;

// Reading files that come from outside or hold a user's data, so that nothing can leak or hang on the way.

struct FileContent {
    enum class State { Read, Missing, Unreadable };
    State state = State::Missing;
    QByteArray bytes;
    QString error;         // why an Unreadable file could not be read
    bool noRights = false; // Unreadable because the user may not read it
    // Of a file that was read, for a replacement to keep.
    unsigned owner = 0;
    unsigned group = 0;
    unsigned mode = 0;
};

// A regular file, through symbolic links, of at most maxSize bytes. A device, pipe or socket is refused
// without being opened for long, so it can neither block nor feed endless data.
FileContent readRegularFile(const QString& path, qint64 maxSize);

// A regular file of the folder, of at most maxSize bytes, never through a symbolic link. A link, device or
// pipe is refused without being followed or read; a file larger than maxSize is refused without being read.
FileContent readRegularFile(const OwnFolder& folder, const QString& name, qint64 maxSize);

} // namespace platform
