#pragma once

#include "TestServers.h"
#include "netupdate/FtpRequest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

// What the upload tests send: line ends, non-ASCII text and a NUL byte, all of which must arrive unchanged.
inline const QByteArray kUploadBytes = QByteArrayLiteral("WorldPresentPeople=6,000,017,614\r\n"
                                                         "UpdateMsg=Gr\xC3\xBC\xC3\x9F"
                                                         "e \xE2\x82\xAC\r\n\0\r\n");

// The exported file an upload sends, in a temporary folder of its own.
class ExportedFile final {
public:
    explicit ExportedFile(const QString& name = QStringLiteral("webstats.txt"))
        : m_path(m_dir.filePath(name))
    {
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(kUploadBytes) != kUploadBytes.size())
            throw std::runtime_error("Cannot write the file to upload");
    }

    const QString& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// For a TestFtpServer or a MisbehavingFtpServer.
template <class Server>
netupdate::FtpUploadRequest uploadRequest(const Server& server, const QString& directory,
                                          const QString& localPath, const FtpServerOptions& account = {})
{
    return {server.host(), QString::number(server.port()), account.user, account.password, directory,
            localPath};
}

inline QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("(no file)");
}

inline QStringList namesOf(const QList<FtpCommand>& commands)
{
    QStringList names;
    for (const FtpCommand& command : commands)
        names.append(command.command);
    return names;
}

// The files under these folders whose bytes hold the secret.
inline QStringList filesHolding(const QByteArray& secret, const QStringList& folders)
{
    QStringList holders;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (contentOf(path).contains(secret))
                holders.append(path);
        }
    }
    return holders;
}
