#include "netupdate/FtpSession.h"
#include "FtpTestSupport.h"
#include "TestServers.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <thread>

using netupdate::FtpError;
using netupdate::FtpLimits;
using netupdate::FtpSession;
using netupdate::FtpUploadRequest;
using namespace std::chrono_literals;

namespace {

// Short enough to keep failing tests quick, long enough for a loaded machine to answer.
const FtpLimits kShortLimits{2s, 2s};
// Well below the limits a session has unless told otherwise.
constexpr qint64 kFarBelowDefaultLimitsMs = 30'000;

QString failureOf(FtpSession& session, const FtpUploadRequest& request)
{
    try {
        session.Upload(request);
    } catch (const FtpError& error) {
        return error.text();
    }
    return QStringLiteral("(no failure)");
}

QString failureOf(const FtpUploadRequest& request, const FtpLimits& limits = kShortLimits)
{
    FtpSession session(limits);
    return failureOf(session, request);
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

QStringList cwdArguments(const QList<FtpCommand>& commands)
{
    QStringList arguments;
    for (const FtpCommand& command : commands) {
        if (command.command == QStringLiteral("CWD"))
            arguments.append(command.argument);
    }
    return arguments;
}

TEST(FtpSessionTest, storesTheBytesUnderTheLocalFilesNameAndSendsQuitOnlyOnClose)
{
    TestFtpServer server;
    const ExportedFile file(QStringLiteral("stats.txt"));
    FtpSession session;

    session.Upload(uploadRequest(server, QString(), file.path()));

    EXPECT_EQ(contentOf(server.home() + QStringLiteral("/stats.txt")), kUploadBytes);
    const QList<FtpCommand> commands = server.commands();
    ASSERT_EQ(namesOf(commands),
              QStringList({QStringLiteral("(connected)"), QStringLiteral("USER"), QStringLiteral("PASS"),
                           QStringLiteral("PWD"), QStringLiteral("PORT"), QStringLiteral("TYPE"),
                           QStringLiteral("STOR")}));
    EXPECT_EQ(commands[1].argument, FtpServerOptions().user);
    EXPECT_TRUE(commands[2].passwordMatches);
    // Active mode: the server connects back to the address of the control connection.
    EXPECT_TRUE(commands[4].argument.startsWith(QStringLiteral("127,0,0,1,")))
        << commands[4].argument.toStdString();
    EXPECT_EQ(commands[5].argument, QStringLiteral("I"));
    EXPECT_EQ(commands[6].argument, QStringLiteral("stats.txt"));

    session.Close();
    EXPECT_EQ(server.commands().size(), commands.size() + 1);
    EXPECT_EQ(server.commands().last().command, QStringLiteral("QUIT"));
}

struct WalkCase {
    QString directory;
    QStringList changes;
    QString storedIn;
};

TEST(FtpSessionTest, changesDirectoryOnceForEachNonEmptyPartStartingAtTheLoginDirectory)
{
    TestFtpServer server;
    const QString oddName = QStringLiteral("odd name 100% #1?");
    ASSERT_TRUE(QDir(server.home()).mkpath(QStringLiteral("pub/stats")));
    ASSERT_TRUE(QDir(server.home()).mkpath(oddName));
    const ExportedFile file;
    const WalkCase cases[] = {
        {QString(), {}, QStringLiteral(".")},
        {QStringLiteral("/pub//stats/"),
         {QStringLiteral("pub"), QStringLiteral("stats")},
         QStringLiteral("pub/stats")},
        {QStringLiteral("pub"), {QStringLiteral("pub")}, QStringLiteral("pub")},
        {QStringLiteral("pub/../") + oddName,
         {QStringLiteral("pub"), QStringLiteral(".."), oddName},
         oddName},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.directory.toStdString());
        const qsizetype before = server.commands().size();
        {
            FtpSession session(kShortLimits);
            session.Upload(uploadRequest(server, c.directory, file.path()));
        }
        const QList<FtpCommand> commands = server.commands().mid(before);
        EXPECT_EQ(cwdArguments(commands), c.changes);
        EXPECT_EQ(namesOf(commands).last(), QStringLiteral("QUIT"));
        const QString stored = QDir(server.home()).filePath(c.storedIn + QStringLiteral("/webstats.txt"));
        EXPECT_EQ(contentOf(stored), kUploadBytes);
        QFile::remove(stored);
    }
}

struct RefusalCase {
    const char* name;
    FtpServerOptions server;
    QString user;
    QString password;
    QString directory;
    QString reply;
    QStringList commands;
};

TEST(FtpSessionTest, aRefusalFailsWithTheServersReplyAndStoresNothing)
{
    const FtpServerOptions account;
    FtpServerOptions readOnly;
    readOnly.permissions = QStringLiteral("elr");
    const QStringList login = {QStringLiteral("(connected)"), QStringLiteral("USER"), QStringLiteral("PASS")};
    const QStringList loggedIn = login + QStringList{QStringLiteral("PWD")};
    const RefusalCase cases[] = {
        {"wrong password", account, account.user, QStringLiteral("not the password"), QString(),
         QStringLiteral("530 Authentication failed."), login},
        {"anonymous", account, QStringLiteral("anonymous"), QStringLiteral("guest@example.org"), QString(),
         QStringLiteral("530 Anonymous access not allowed."), login},
        {"empty user name, still sent",
         account,
         QString(),
         account.password,
         QString(),
         QStringLiteral("501 Syntax error: command needs an argument."),
         {QStringLiteral("(connected)"), QStringLiteral("USER")}},
        {"missing directory", account, account.user, account.password, QStringLiteral("/pub/missing"),
         QStringLiteral("550 No such file or directory."),
         loggedIn + QStringList{QStringLiteral("CWD"), QStringLiteral("CWD")}},
        {"upload refused", readOnly, readOnly.user, readOnly.password, QString(),
         QStringLiteral("550 Not enough privileges."),
         loggedIn + QStringList{QStringLiteral("PORT"), QStringLiteral("TYPE"), QStringLiteral("STOR")}},
    };
    const ExportedFile file;
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestFtpServer server(c.server);
        ASSERT_TRUE(QDir(server.home()).mkpath(QStringLiteral("pub")));
        FtpUploadRequest request = uploadRequest(server, c.directory, file.path());
        request.UserID = c.user;
        request.Password = c.password;

        EXPECT_EQ(failureOf(request), c.reply);

        const QList<FtpCommand> commands = server.commands();
        EXPECT_EQ(namesOf(commands).mid(0, c.commands.size()), c.commands);
        EXPECT_EQ(commands.value(1).argument, c.user);
        EXPECT_EQ(filesUnder(server.home()), QStringList());
    }
}

TEST(FtpSessionTest, aSessionLeftOpenByARefusalIsEndedWithQuitOnClose)
{
    TestFtpServer server;
    const ExportedFile file;
    FtpSession session(kShortLimits);

    EXPECT_EQ(failureOf(session, uploadRequest(server, QStringLiteral("missing"), file.path())),
              QStringLiteral("550 No such file or directory."));
    EXPECT_FALSE(namesOf(server.commands()).contains(QStringLiteral("QUIT")));
    session.Close();
    EXPECT_EQ(server.commands().last().command, QStringLiteral("QUIT"));
}

struct EarlyCase {
    const char* name;
    std::function<void(FtpUploadRequest&)> change;
    QString failure;
};

TEST(FtpSessionTest, aRequestAtFaultFailsBeforeAnythingIsSent)
{
    TestFtpServer server;
    const ExportedFile file;
    const QString missing = file.path() + QStringLiteral(".gone");
    const EarlyCase cases[] = {
        {"port with a letter", [](auto& r) { r.PortText = QStringLiteral("21x"); },
         QStringLiteral("'21x' is not a valid integer value")},
        {"empty port", [](auto& r) { r.PortText.clear(); },
         QStringLiteral("'' is not a valid integer value")},
        {"port 0", [](auto& r) { r.PortText = QStringLiteral("0"); },
         QStringLiteral("'0' is not a port number from 1 to 65535")},
        {"port 70000", [](auto& r) { r.PortText = QStringLiteral("70000"); },
         QStringLiteral("'70000' is not a port number from 1 to 65535")},
        {"line break in the user name", [](auto& r) { r.UserID += QStringLiteral("\r\nDELE webstats.txt"); },
         QStringLiteral("The user name may not hold control characters such as line breaks")},
        {"line break in the password", [](auto& r) { r.Password += QStringLiteral("\nMKD x"); },
         QStringLiteral("The password may not hold control characters such as line breaks")},
        {"line break in a directory", [](auto& r) { r.Directory = QStringLiteral("pub\r\nRMD pub"); },
         QStringLiteral("The FTP directory may not hold control characters such as line breaks")},
        {"host with a path", [](auto& r) { r.Host = QStringLiteral("127.0.0.1/pub"); },
         QStringLiteral("'127.0.0.1/pub' is not a valid host name")},
        {"empty host", [](auto& r) { r.Host.clear(); }, QStringLiteral("'' is not a valid host name")},
        {"missing local file", [&missing](auto& r) { r.LocalPath = missing; },
         QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing)},
    };
    for (const EarlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        FtpUploadRequest request = uploadRequest(server, QString(), file.path());
        c.change(request);
        EXPECT_EQ(failureOf(request), c.failure);
    }
    EXPECT_EQ(server.commands(), QList<FtpCommand>());
}

struct StallCase {
    const char* name;
    QStringList muted;
    QString directory;
    QString failure;
};

TEST(FtpSessionTest, aServerThatStopsAnsweringEndsTheUploadAtTheLimits)
{
    const ExportedFile file;
    const QString noAnswer = QStringLiteral("The FTP server did not answer in time");
    const StallCase cases[] = {
        {"no greeting", {QStringLiteral("GREETING")}, QString(), noAnswer},
        {"no answer to the password", {QStringLiteral("PASS")}, QString(), noAnswer},
        {"no answer to a change of directory", {QStringLiteral("CWD")}, QStringLiteral("pub"), noAnswer},
        {"no answer to the upload", {QStringLiteral("STOR")}, QString(), noAnswer},
    };
    for (const StallCase& c : cases) {
        SCOPED_TRACE(c.name);
        FtpServerOptions options;
        options.muted = c.muted;
        TestFtpServer server(options);
        ASSERT_TRUE(QDir(server.home()).mkpath(QStringLiteral("pub")));
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(failureOf(uploadRequest(server, c.directory, file.path())), c.failure);
        EXPECT_LT(elapsed.elapsed(), kFarBelowDefaultLimitsMs);
    }
}

TEST(FtpSessionTest, aServerNobodyListensOnIsASocketError)
{
    const ExportedFile file;
    FtpUploadRequest request{QStringLiteral("127.0.0.1"),
                             QString::number(closedPort()),
                             QStringLiteral("u"),
                             QStringLiteral("p"),
                             QString(),
                             file.path()};
    EXPECT_EQ(failureOf(request), QStringLiteral("Connection refused (Error #10061)"));
}

TEST(FtpSessionTest, closeGivesUpOnAServerThatNeverAnswersQuit)
{
    FtpServerOptions options;
    options.muted = {QStringLiteral("QUIT")};
    TestFtpServer server(options);
    const ExportedFile file;
    FtpSession session(kShortLimits);
    session.Upload(uploadRequest(server, QString(), file.path()));

    QElapsedTimer elapsed;
    elapsed.start();
    session.Close();
    EXPECT_LT(elapsed.elapsed(), kFarBelowDefaultLimitsMs);
    EXPECT_EQ(server.commands().last().command, QStringLiteral("QUIT"));
}

TEST(FtpSessionTest, abortFromAnotherThreadEndsAWaitingUploadAtOnceWithoutQuit)
{
    FtpServerOptions options;
    options.muted = {QStringLiteral("CWD")};
    TestFtpServer server(options);
    ASSERT_TRUE(QDir(server.home()).mkpath(QStringLiteral("pub")));
    const ExportedFile file;
    FtpSession session; // the default limits: only the abort can end the wait soon

    std::thread aborter([&server, &session] {
        const QDeadlineTimer deadline(20s);
        while (!namesOf(server.commands()).contains(QStringLiteral("CWD")) && !deadline.hasExpired())
            std::this_thread::sleep_for(10ms);
        session.Abort();
    });
    QElapsedTimer elapsed;
    elapsed.start();
    const QString failure = failureOf(session, uploadRequest(server, QStringLiteral("pub"), file.path()));
    aborter.join();

    EXPECT_EQ(failure, FtpSession::AbortedText);
    EXPECT_LT(elapsed.elapsed(), kFarBelowDefaultLimitsMs);
    session.Close();
    EXPECT_FALSE(namesOf(server.commands()).contains(QStringLiteral("QUIT")));
}

} // namespace
