#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// One request as the test HTTP server logged it.
struct LoggedRequest {
    QString requestLine;
    QString path;
    QList<QPair<QString, QString>> headers;

    QStringList headerNames() const;
    QString header(const QString& name) const;
};

// A helper script of tests/servers/ running in the background for the lifetime of the object. It reports
// its port through a file in its folder and ends by itself should the test process die. It is launched
// through the shell rather than QProcess, whose vfork-style start confuses ThreadSanitizer about the
// calling thread. Throws when the script does not come up.
class BackgroundServer final {
public:
    BackgroundServer(const char* script, const QStringList& arguments, const QString& folder);
    ~BackgroundServer();
    BackgroundServer(const BackgroundServer&) = delete;
    BackgroundServer& operator=(const BackgroundServer&) = delete;

    int port() const { return m_port; }

private:
    QString path(const char* name) const;
    void stop() const;

    QString m_folder;
    int m_port = 0;
};

// The test HTTP server (tests/servers/http_test_server.py) on 127.0.0.1, on the port given or a free one.
class TestHttpServer final {
public:
    explicit TestHttpServer(int port = 0);

    int port() const { return m_server.port(); }
    // "http://127.0.0.1:<port>" followed by the path.
    QString url(const QString& path) const;
    // A file that /files/<name> and the other file routes serve.
    void writeFile(const QString& name, const QByteArray& content) const;
    QList<LoggedRequest> requests() const;

private:
    QTemporaryDir m_dir;
    BackgroundServer m_server;
};

// tinyproxy on a free port of 127.0.0.1 (tests/servers/tinyproxy_fixture.py), logging every request it
// relays.
class TinyProxy final {
public:
    TinyProxy();

    int port() const { return m_server.port(); }
    QString address() const;
    // Whether the proxy relayed "GET <absoluteUrl> HTTP/1.0".
    bool relayed(const QString& absoluteUrl) const;
    QString log() const;

private:
    QTemporaryDir m_dir;
    BackgroundServer m_server;
};

// A port on 127.0.0.1 where connecting times out (tests/servers/full_backlog_server.py).
class UnansweredPort final {
public:
    UnansweredPort();

    int port() const { return m_server.port(); }

private:
    QTemporaryDir m_dir;
    BackgroundServer m_server;
};

// One command as the test FTP server logged it. The argument of PASS is never logged, only whether it was
// the account's password.
struct FtpCommand {
    QString command;
    QString argument;
    bool passwordMatches = false;

    bool operator==(const FtpCommand&) const = default;
};

struct FtpServerOptions {
    QString host = QStringLiteral("127.0.0.1");
    QString user = QStringLiteral("zorel-admin");
    QString password = QStringLiteral("Pa55 w0rd: not=this");
    QString permissions = QStringLiteral("elradfmwMT"); // pyftpdlib's letters; "elr" refuses uploads
    QStringList muted;                                  // commands swallowed without a reply; GREETING too
};

// The test FTP server (tests/servers/ftp_test_server.py) on a free port of 127.0.0.1, with one account
// whose home is a temporary folder; anonymous logins are refused.
class TestFtpServer final {
public:
    explicit TestFtpServer(const FtpServerOptions& options = {});

    QString host() const { return m_host; }
    int port() const { return m_server.port(); }
    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    QList<FtpCommand> commands() const;

private:
    QTemporaryDir m_dir;
    QString m_host;
    BackgroundServer m_server;
};

// What the misbehaving FTP server (tests/servers/misbehaving_ftp_server.py) does otherwise than an ordinary
// one, which takes any user name and password and stores nothing.
struct FtpMisbehaviour {
    QList<QPair<QString, QString>> replies = {}; // GREETING, a command or STORED: the reply, "" for none
    QList<QPair<QString, QString>> then = {};    // GREETING, a command or STORED: "close", "reset" or "hang"
    QString data = QStringLiteral("read");       // "hold": the data connection is made but not read; "none"
    QString host = QStringLiteral("127.0.0.1");
};

class MisbehavingFtpServer final {
public:
    explicit MisbehavingFtpServer(const FtpMisbehaviour& misbehaviour = {});

    QString host() const { return m_host; }
    int port() const { return m_server.port(); }
    // Also "(data)" with the number of bytes that arrived, and "(disconnected)" when the client ended the
    // connection.
    QList<FtpCommand> commands() const;

private:
    QTemporaryDir m_dir;
    QString m_host;
    BackgroundServer m_server;
};

// A port on 127.0.0.1 with nobody listening.
int closedPort();
