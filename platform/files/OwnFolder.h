#pragma once

#include "Descriptor.h"

#include <QString>

#include <optional>

namespace platform {

// Makes the folder and every missing folder above it with the mode given; what cannot be made shows when the
// folder is used.
void makeFolders(const QString& path, unsigned mode);

// Whether an error number says that the user may not do what was tried (no rights, a read-only file system)
// rather than that something went wrong.
bool isLackOfRights(int error);

// A folder held open, whose files are read (RegularFile.h), replaced (FileReplacement.h) and locked
// (FileLock.h) by name relative to the open folder, never through a path: someone else who can write the
// folder cannot swap a link or another file in between a check and a use.
class OwnFolder final {
public:
    // With makeMode, the folder and its missing parents are made with that mode first.
    explicit OwnFolder(const QString& path, std::optional<unsigned> makeMode = std::nullopt);

    // The folder itself, for finding its files; no rights to read or write it are needed. -1 when it could
    // not be opened.
    int fd() const { return m_descriptor.fd(); }
    // Why the folder could not be opened (an errno value); 0 when it is open.
    int error() const { return m_error; }
    // The folder, or one above it, does not exist or is no folder.
    bool isMissing() const;

private:
    Descriptor m_descriptor;
    int m_error;
};

} // namespace platform
