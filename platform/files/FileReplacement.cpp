#include "FileReplacement.h"

#include "OwnFolder.h"
#include "RegularFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

ReplaceFailure replaceFailure(bool noRights, const QString& why)
{
    return {noRights, why};
}

// 0, or the error that stopped the writing.
int writeAll(int fd, const QByteArray& content)
{
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        data += written;
        left -= written;
    }
    return 0;
}

// 0, or the error that kept the new file from taking the old one's mode. A group that cannot be kept gets no
// rights at all, rather than the old group's rights going to another group.
int keepModeAndGroup(int fd, const FileContent& old)
{
    unsigned mode = old.mode;
    // The group first: a change of group can clear the set-group-ID bit that the mode then puts back.
    if (::fchown(fd, static_cast<uid_t>(-1), old.group) != 0)
        mode &= ~070u;
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

// A new file beside the one it will replace, removed again unless it has taken that one's place.
class TemporaryFile final {
public:
    TemporaryFile(int folder, const QString& name, mode_t mode)
        : m_folder(folder)
    {
        // A name someone else took, a link among them, is passed over.
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_name = QFile::encodeName(name) + '.' +
                     QByteArray::number(QRandomGenerator::system()->generate64(), 36);
            m_fd = ::openat(folder, m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            mode);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
    }
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_fd >= 0 && !m_placed)
            ::unlinkat(m_folder, m_name.constData(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    // 0, or why the file could not take the other one's place.
    int placeAs(const QString& name)
    {
        if (::renameat(m_folder, m_name.constData(), m_folder, QFile::encodeName(name).constData()) != 0)
            return errno;
        m_placed = true;
        return 0;
    }

private:
    int m_folder;
    QByteArray m_name;
    int m_fd = -1;
    bool m_placed = false;
};

} // namespace

std::optional<ReplaceFailure> folderFailure(const OwnFolder& folder)
{
    if (folder.fd() >= 0)
        return std::nullopt;
    if (folder.isMissing())
        return replaceFailure(true, QStringLiteral("its folder cannot be made"));
    return replaceFailure(isLackOfRights(folder.error()), qt_error_string(folder.error()));
}

std::optional<ReplaceFailure> replaceFile(const OwnFolder& folder, const QString& name,
                                          const QByteArray& content, const FileContent& old)
{
    if (auto failure = folderFailure(folder))
        return failure;
    if (old.state == FileContent::State::Unreadable)
        return replaceFailure(old.noRights, old.error);
    const bool replacing = old.state == FileContent::State::Read;
    if (replacing && old.owner != ::geteuid())
        return replaceFailure(true, QStringLiteral("it belongs to another user"));
    // Until it has the old file's mode, the new file is the owner's alone.
    TemporaryFile file(folder.fd(), name, replacing ? 0600 : 0666);
    if (file.fd() < 0)
        return replaceFailure(isLackOfRights(errno), qt_error_string(errno));
    int error = writeAll(file.fd(), content);
    if (error == 0 && replacing)
        error = keepModeAndGroup(file.fd(), old);
    if (error == 0 && ::fsync(file.fd()) != 0)
        error = errno;
    if (error == 0)
        error = file.placeAs(name);
    if (error != 0)
        return replaceFailure(isLackOfRights(error), qt_error_string(error));
    return std::nullopt;
}

} // namespace platform
