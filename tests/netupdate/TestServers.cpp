/*
 * Starts the Python helper servers that the network-update tests talk to, reads back the logs they
 * write, and turns those logs into request and command records. BackgroundServer launches a script
 * through the shell with a port file, a stop file and this process's id. It polls the port file
 * until a port appears, and when stopped it waits for that file to vanish. Each fixture class owns
 * a QTemporaryDir that holds the script's files and wraps one BackgroundServer. It declares the
 * folder first, so the folder exists before the server starts and is removed only after the server
 * has been stopped.
 */
#include "TestServers.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cstdlib>
#include <stdexcept>

namespace {

// Limits for the port to appear after launch (15 s) and for the port file to vanish after a stop
// request (5 s).
constexpr int kStartMs = 15000;
constexpr int kStopMs = 5000;

QString serverScript(const char* name)
{
    return sourceDir() + QStringLiteral("/tests/servers/") + QLatin1String(name);
}

// Wraps the word in single quotes for a POSIX shell, turning each quote inside it into '\''
// (close, escaped quote, reopen); for example it's becomes 'it'\''s'. An empty word becomes '' and
// so still reaches the script as an empty argument.
QString shellQuoted(const QString& word)
{
    QString inner = word;
    inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// Runs a command line of quoted words through the shell, with the given redirections and ending.
void runShell(const QStringList& words, const QString& tail)
{
    QStringList quoted;
    for (const QString& word : words)
        quoted.append(shellQuoted(word));
    const QString line = quoted.join(QLatin1Char(' ')) + QLatin1Char(' ') + tail;
    // When the tail ends with &, the status only reports whether the shell could start the command
    // in the background. A script that fails later is caught by the constructor's wait for the
    // port file instead.
    if (std::system(line.toLocal8Bit().constData()) != 0)
        throw std::runtime_error("A test server could not be launched: " + line.toStdString());
}

QString readText(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty string. toInt() turns that into 0, which the
    // port wait treats as "not up yet".
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The entries of a log with one JSON object a line.
QList<QJsonObject> jsonLines(const QString& path)
{
    QList<QJsonObject> entries;
    // A line that is not a JSON object yields an empty QJsonObject, whose fields then read as
    // empty strings or false.
    for (const QString& line : readText(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        entries.append(QJsonDocument::fromJson(line.toUtf8()).object());
    return entries;
}

} // namespace

QStringList LoggedRequest::headerNames() const
{
    QStringList names;
    // Keeps the logged order and any repeated names.
    for (const auto& [name, value] : headers)
        names.append(name);
    return names;
}

QString LoggedRequest::header(const QString& name) const
{
    // Returns the value of the first header whose name matches without regard to case, or an empty
    // string when none does.
    for (const auto& [headerName, value] : headers) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

BackgroundServer::BackgroundServer(const char* script, const QStringList& arguments, const QString& folder)
    : m_folder(folder)
{
    const QStringList control = {
        QStringLiteral("--port-file"), path("port"),
        QStringLiteral("--stop-file"), path("stop"),
        QStringLiteral("--watch-pid"), QString::number(QCoreApplication::applicationPid()),
    };
    // Redirects stdin from /dev/null and sends stdout and stderr to the output file, so the
    // failure message below can quote what the script printed.
    runShell(QStringList{QStringLiteral(ZOREL_PYTHON), serverScript(script)} + arguments + control,
             QStringLiteral("</dev/null >%1 2>&1 &").arg(shellQuoted(path("output"))));
    const QDeadlineTimer deadline(kStartMs);
    // Polls every 20 ms. The port stays 0 until the script has written a number to the port file.
    while (m_port == 0 && !deadline.hasExpired()) {
        QThread::msleep(20);
        m_port = readText(path("port")).toInt();
    }
    if (m_port == 0) {
        // A constructor that throws runs no destructor, so the stop file is written here to end a
        // script that may still be starting.
        stop();
        throw std::runtime_error(std::string(script) +
                                 " did not start: " + readText(path("output")).toStdString());
    }
}

BackgroundServer::~BackgroundServer()
{
    stop();
}

QString BackgroundServer::path(const char* name) const
{
    return m_folder + QLatin1Char('/') + QLatin1String(name);
}

void BackgroundServer::stop() const
{
    QFile stopFile(path("stop"));
    // Opening the file for writing creates it, and creating it is the signal. The loop below then
    // waits up to 5 s for the script to remove its port file.
    stopFile.open(QIODevice::WriteOnly);
    const QDeadlineTimer deadline(kStopMs);
    while (QFile::exists(path("port")) && !deadline.hasExpired())
        QThread::msleep(20);
}

// m_dir is declared before m_server, so its path is already valid when it is passed to the script
// here. Port 0 is passed through unchanged.
TestHttpServer::TestHttpServer(int port)
    : m_server("http_test_server.py",
               {QStringLiteral("--port"), QString::number(port), QStringLiteral("--root"), m_dir.path(),
                QStringLiteral("--log"), m_dir.filePath(QStringLiteral("requests.log")),
                QStringLiteral("--max-seconds"), QStringLiteral("30")},
               m_dir.path())
{}

QString TestHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void TestHttpServer::writeFile(const QString& name, const QByteArray& content) const
{
    QFile file(m_dir.filePath(name));
    // A failed open or a short write both throw, so a test never runs against a file that was
    // written only in part.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("Cannot write a file for the test HTTP server");
}

QList<LoggedRequest> TestHttpServer::requests() const
{
    QList<LoggedRequest> requests;
    for (const QJsonObject& entry : jsonLines(m_dir.filePath(QStringLiteral("requests.log")))) {
        LoggedRequest request{
            entry[QStringLiteral("requestline")].toString(), entry[QStringLiteral("path")].toString(), {}};
        // Each logged header is a two-element array of name and value. Their order is kept.
        for (const QJsonValue header : entry[QStringLiteral("headers")].toArray())
            request.headers.append({header[0].toString(), header[1].toString()});
        requests.append(request);
    }
    return requests;
}

TinyProxy::TinyProxy()
    : m_server("tinyproxy_fixture.py",
               {QStringLiteral("--tinyproxy"), QStringLiteral(ZOREL_TINYPROXY), QStringLiteral("--dir"),
                m_dir.path()},
               m_dir.path())
{}

QString TinyProxy::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

bool TinyProxy::relayed(const QString& absoluteUrl) const
{
    // A plain substring search of the whole log, so any line containing that request line counts.
    return log().contains(QStringLiteral("GET %1 HTTP/1.0").arg(absoluteUrl));
}

QString TinyProxy::log() const
{
    return readText(m_dir.filePath(QStringLiteral("tinyproxy.log")));
}

UnansweredPort::UnansweredPort()
    : m_server("full_backlog_server.py", {}, m_dir.path())
{}

namespace {

QStringList ftpServerArguments(const QTemporaryDir& dir, const FtpServerOptions& options)
{
    const QString home = dir.filePath(QStringLiteral("home"));
    // The account's home has to exist before the script is launched with it.
    if (!QDir().mkpath(home))
        throw std::runtime_error("Cannot make the home folder of the test FTP server");
    QStringList arguments = {
        QStringLiteral("--host"),     options.host,
        QStringLiteral("--home"),     home,
        QStringLiteral("--user"),     options.user,
        QStringLiteral("--password"), options.password,
        QStringLiteral("--perm"),     options.permissions,
        QStringLiteral("--log"),      dir.filePath(QStringLiteral("commands.log")),
    };
    // Each muted command becomes its own "--mute <command>" pair.
    for (const QString& command : options.muted)
        arguments << QStringLiteral("--mute") << command;
    return arguments;
}

QStringList misbehavingFtpServerArguments(const QTemporaryDir& dir, const FtpMisbehaviour& misbehaviour)
{
    QStringList arguments = {
        QStringLiteral("--host"), misbehaviour.host,       QStringLiteral("--data"),
        misbehaviour.data,        QStringLiteral("--log"), dir.filePath(QStringLiteral("commands.log")),
    };
    // Each pair becomes three words. An empty reply survives the shell as an empty argument
    // because shellQuoted gives ''.
    for (const auto& [name, reply] : misbehaviour.replies)
        arguments << QStringLiteral("--reply") << name << reply;
    for (const auto& [name, action] : misbehaviour.then)
        arguments << QStringLiteral("--then") << name << action;
    return arguments;
}

QList<FtpCommand> ftpCommandsLogged(const QTemporaryDir& dir)
{
    QList<FtpCommand> commands;
    for (const QJsonObject& entry : jsonLines(dir.filePath(QStringLiteral("commands.log"))))
        commands.append({entry[QStringLiteral("command")].toString(),
                         entry[QStringLiteral("argument")].toString(),
                         entry[QStringLiteral("argument_matches")].toBool()});
    return commands;
}

} // namespace

TestFtpServer::TestFtpServer(const FtpServerOptions& options)
    : m_host(options.host)
    , m_server("ftp_test_server.py", ftpServerArguments(m_dir, options), m_dir.path())
{}

QList<FtpCommand> TestFtpServer::commands() const
{
    return ftpCommandsLogged(m_dir);
}

MisbehavingFtpServer::MisbehavingFtpServer(const FtpMisbehaviour& misbehaviour)
    : m_host(misbehaviour.host)
    , m_server("misbehaving_ftp_server.py", misbehavingFtpServerArguments(m_dir, misbehaviour), m_dir.path())
{}

QList<FtpCommand> MisbehavingFtpServer::commands() const
{
    return ftpCommandsLogged(m_dir);
}

int closedPort()
{
    // The folder only lives for this call and is deleted on return, after the port has been read.
    const QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("port"));
    runShell({QStringLiteral(ZOREL_PYTHON), serverScript("free_port.py")},
             QStringLiteral(">") + shellQuoted(output));
    // Empty or unreadable output gives 0.
    return readText(output).trimmed().toInt();
}
