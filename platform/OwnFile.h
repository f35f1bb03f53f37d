#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace platform {

// Reading files that come from outside or hold a user's data, and replacing them, so that nothing can be lost
// or hang on the way.

struct FileContent {
    enum class State { Read, Missing, Unreadable };
    State state = State::Missing;
    QByteArray bytes;
    QString error; // why an Unreadable file could not be read
};

// A regular file, through symbolic links, of at most maxSize bytes. A device, pipe or socket is refused
// without being opened for long, so it can neither block nor feed endless data.
FileContent readRegularFile(const QString& path, qint64 maxSize);

struct ReplaceFailure {
    // The file or its folder is someone else's, or the folder cannot be written: the normal state of a
    // machine-wide file for an ordinary user, not a fault.
    bool noRights = false;
    QString text; // one line that says why
};

// Puts content at path as a whole new file in one step: on any failure (a full disk, a size limit) the old
// file stays as it was. Only an absent path or a regular file that belongs to the running user is replaced;
// a symbolic link, a device or someone else's file is refused. The folder is made when missing.
std::optional<ReplaceFailure> replaceOwnFile(const QString& path, const QByteArray& content);

// Excludes other processes from a folder's files while one reads, changes and writes them back. Waits at most
// the time given; past it, or when the folder cannot be locked, the work goes on without the lock: the files
// are replaced whole either way, so at worst one of two simultaneous saves wins.
class FolderLock final {
public:
    FolderLock(const QString& folder, std::chrono::milliseconds wait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

} // namespace platform
