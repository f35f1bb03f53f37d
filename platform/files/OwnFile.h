#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace platform {

// Reading files that come from outside or hold a user's data, and replacing them, so that nothing can be
// lost, leak or hang on the way.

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

struct ReplaceFailure {
    // The file or its folder is someone else's, or the folder cannot be written: the normal state of a
    // machine-wide file for an ordinary user, not a fault.
    bool noRights = false;
    QString text; // one line that says why
};

// Makes the folder and every missing folder above it with the mode given; what cannot be made shows when the
// folder is used.
void makeFolders(const QString& path, unsigned mode);

// A folder held open, whose files are read and replaced by name relative to the open folder, never through a
// path: someone else who can write the folder cannot swap a link or another file in between a check and a
// use. A file is never opened through a symbolic link, and a replacement keeps the mode bits and group of the
// file it replaces, so its text reaches no one who could not read it before.
class OwnFolder final {
public:
    // With makeMode, the folder and its missing parents are made with that mode first.
    explicit OwnFolder(const QString& path, std::optional<unsigned> makeMode = std::nullopt);
    ~OwnFolder();
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    // Why the folder cannot be used; nothing when it can.
    std::optional<ReplaceFailure> failure() const;

    // Excludes other processes from the folder's files while one reads, changes and writes them back, until
    // this object ends. Waits at most the time given; false past it or when the folder cannot be locked, and
    // the work goes on without the lock: files are replaced whole either way, so at worst one of two
    // simultaneous saves wins.
    bool lock(std::chrono::milliseconds wait);

    // A regular file of the folder, of at most maxSize bytes. A link, device or pipe is refused without being
    // followed or read; a file larger than maxSize is refused without being read.
    FileContent read(const QString& name, qint64 maxSize) const;

    // Puts content in place of the file as a whole new file in one step: on any failure (a full disk, a size
    // limit) the old file stays as it was. `old` is what read() gave for the file: only a missing file or a
    // regular file of the running user is replaced, and the new file takes the old one's mode bits and group.
    std::optional<ReplaceFailure> replace(const QString& name, const QByteArray& content,
                                          const FileContent& old);

private:
    int m_fd = -1; // the folder itself, for finding its files; no rights to read or write it are needed
    int m_error = 0;
    int m_lockFd = -1;
};

} // namespace platform
