#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

class OwnFolder;
struct FileContent;

struct ReplaceFailure {
    // The file or its folder is someone else's, or the folder cannot be written: the normal state of a
    // machine-wide file for an ordinary user, not a fault.
    bool noRights = false;
    QString text; // one line that says why
};

// Why no file of the folder can be replaced; nothing when one can.
std::optional<ReplaceFailure> folderFailure(const OwnFolder& folder);

// Puts content in place of a file of the folder as a whole new file in one step: on any failure (a full
// disk, a size limit) the old file stays as it was. `old` is what readRegularFile() gave for the file: only a
// missing file or a regular file of the running user is replaced, and the new file takes the old one's mode
// bits and group, so its text reaches no one who could not read it before.
std::optional<ReplaceFailure> replaceFile(const OwnFolder& folder, const QString& name,
                                          const QByteArray& content, const FileContent& old);

} // namespace platform
