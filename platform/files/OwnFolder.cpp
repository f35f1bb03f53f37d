/*
 * Opens a folder by path, optionally making it and its parents first, and keeps the errno of a
 * failed open for later reporting.
 */
#include "OwnFolder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

int openFolder(const QString& path, std::optional<unsigned> makeMode)
{
    if (makeMode)
        makeFolders(path, *makeMode);
    return ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

void makeFolders(const QString& path, unsigned mode)
{
    const QByteArray native = QFile::encodeName(path);
    // For "/a/b" this makes "/a", then "/a/b"; starting at index 1 skips the root's slash, and
    // mkdir failures, such as existing folders, are ignored.
    for (qsizetype slash = native.indexOf('/', 1); slash >= 0; slash = native.indexOf('/', slash + 1))
        ::mkdir(native.first(slash).constData(), mode);
    ::mkdir(native.constData(), mode);
}

bool isLackOfRights(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

OwnFolder::OwnFolder(const QString& path, std::optional<unsigned> makeMode)
    : m_descriptor(openFolder(path, makeMode))
    , m_error(m_descriptor.fd() < 0 ? errno : 0)
{}

bool OwnFolder::isMissing() const
{
    return m_error == ENOENT || m_error == ENOTDIR;
}

} // namespace platform
