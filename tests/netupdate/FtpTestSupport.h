#pragma once

#include "TestServers.h"
#include "netupdate/FtpRequest.h"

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

inline netupdate::FtpUploadRequest uploadRequest(const TestFtpServer& server, const QString& directory,
                                                 const QString& localPath,
                                                 const FtpServerOptions& account = {})
{
    return {QStringLiteral("127.0.0.1"),
            QString::number(server.port()),
            account.user,
            account.password,
            directory,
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
