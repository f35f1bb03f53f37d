/*
 * Checks FtpSession, which uploads one file through synchronous Upload and Close calls, against
 * local test FTP servers. Most tests build an FtpUploadRequest with uploadRequest, call Upload and
 * often Close, then compare three things: the commands the server logged, the files under its home
 * folder, and the FtpError text that failureOf catches. TestFtpServer serves a working account,
 * while MisbehavingFtpServer withholds, bends or cuts replies as its FtpMisbehaviour says. Tables
 * of cases share one server when the log can be sliced per case, and get one each when options or
 * an empty home matter. Limits stay short so stalls end in seconds, and timings are only held
 * against kFarBelowDefaultLimitsMs.
 */
#include "netupdate/FtpSession.h"
#include "FtpTestSupport.h"
#include "TestServers.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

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

// Runs one upload on the given session and turns the outcome into text: the FtpError text if
// Upload throws, otherwise a fixed marker. This lets success and every kind of failure be compared
// with one EXPECT_EQ. Exceptions of other types propagate and fail the test.
QString failureOf(FtpSession& session, const FtpUploadRequest& request)
{
    try {
        session.Upload(request);
    } catch (const FtpError& error) {
        return error.text();
    }
    // Expected tables use this exact marker for "no failure", as the QuitCase rows do.
    return QStringLiteral("(no failure)");
}

// Each call gets a fresh session, destroyed on return, so no connection carries over from one case
// to the next.
QString failureOf(const FtpUploadRequest& request, const FtpLimits& limits = kShortLimits)
{
    FtpSession session(limits);
    return failureOf(session, request);
}

// The failure text of one upload and its duration, carried back from a worker thread through a
// future.
struct TimedFailure {
    QString text;
    qint64 elapsedMs = 0;
};

// The timer spans the whole upload, connecting included, so elapsedMs bounds the wait that a stall
// caused.
TimedFailure timedFailureOf(const FtpUploadRequest& request, const FtpLimits& limits)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QString text = failureOf(request, limits);
    return {std::move(text), elapsed.elapsed()};
}

// Applies the same outcome-to-text rule as failureOf to Close, so a refused QUIT compares as a
// string.
QString closeFailureOf(FtpSession& session)
{
    try {
        session.Close();
    } catch (const FtpError& error) {
        return error.text();
    }
    return QStringLiteral("(no failure)");
}

// Polls the server's command log every 10 ms, for up to 20 s, until a command with this name
// appears. The check after the loop decides the result, so a command logged just as the deadline
// passes still counts.
template <class Server>
bool waitForCommand(const Server& server, const QString& name)
{
    const QDeadlineTimer deadline(20s);
    while (!namesOf(server.commands()).contains(name) && !deadline.hasExpired())
        std::this_thread::sleep_for(10ms);
    return namesOf(server.commands()).contains(name);
}

// Lists each file below folder, hidden files and files in subfolders included, so anything stored
// anywhere in the server home shows up. An empty list means nothing was stored.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

// Keeps only the CWD arguments, in the order they were sent, so the directory walk can be checked
// apart from the other commands.
QStringList cwdArguments(const QList<FtpCommand>& commands)
{
    QStringList arguments;
    for (const FtpCommand& command : commands) {
        if (command.command == QStringLiteral("CWD"))
            arguments.append(command.argument);
    }
    return arguments;
}

// The expected list ends at STOR, so after Upload returns the session is still logged in; QUIT
// appears only after Close.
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
    // Indexes follow the expected list: 0 is the accept entry, 1 USER, 2 PASS, 4 PORT, 5 TYPE, 6
    // STOR.
    EXPECT_EQ(commands[1].argument, FtpServerOptions().user);
    // The password is checked through passwordMatches rather than by comparing the argument as
    // text.
    EXPECT_TRUE(commands[2].passwordMatches);
    // Active mode: the server connects back to the address of the control connection.
    EXPECT_TRUE(commands[4].argument.startsWith(QStringLiteral("127,0,0,1,")))
        << commands[4].argument.toStdString();
    EXPECT_EQ(commands[5].argument, QStringLiteral("I"));
    // STOR names the file by the local file's name alone, without its folder.
    EXPECT_EQ(commands[6].argument, QStringLiteral("stats.txt"));

    session.Close();
    // Close adds exactly one command, and it is QUIT.
    EXPECT_EQ(server.commands().size(), commands.size() + 1);
    EXPECT_EQ(server.commands().last().command, QStringLiteral("QUIT"));
}

// directory goes into the request, changes lists the CWD arguments expected in order, and storedIn
// is where the file must land, relative to the server home.
struct WalkCase {
    QString directory;
    QStringList changes;
    QString storedIn;
};

TEST(FtpSessionTest, changesDirectoryOnceForEachNonEmptyPartStartingAtTheLoginDirectory)
{
    TestFtpServer server;
    // Spaces, a percent sign, a hash and a question mark must reach CWD exactly as typed.
    const QString oddName = QStringLiteral("odd name 100% #1?");
    ASSERT_TRUE(QDir(server.home()).mkpath(QStringLiteral("pub/stats")));
    ASSERT_TRUE(QDir(server.home()).mkpath(oddName));
    const ExportedFile file;
    // Empty parts from leading, doubled or trailing slashes send no CWD, so "/pub//stats/" gives
    // two. ".." is sent like any other part, so the last case goes into pub, back up, then into
    // the odd folder. An empty directory sends no CWD and stores in the login directory.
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
        // The server is shared across cases, so only commands logged after this point belong to
        // this case.
        const qsizetype before = server.commands().size();
        {
            // The scope ends the session before the log is read, and the expected final QUIT shows
            // that destroying a session which uploaded sends QUIT.
            FtpSession session(kShortLimits);
            session.Upload(uploadRequest(server, c.directory, file.path()));
        }
        const QList<FtpCommand> commands = server.commands().mid(before);
        EXPECT_EQ(cwdArguments(commands), c.changes);
        EXPECT_EQ(namesOf(commands).last(), QStringLiteral("QUIT"));
        const QString stored = QDir(server.home()).filePath(c.storedIn + QStringLiteral("/webstats.txt"));
        EXPECT_EQ(contentOf(stored), kUploadBytes);
        // Removing the stored file keeps it from lingering into later cases.
        QFile::remove(stored);
    }
}

// commands is a prefix the log must start with; reply is the exact failure text, which is the
// server's reply line.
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
    // With these permissions the server refuses STOR, as the last case's expected reply shows.
    readOnly.permissions = QStringLiteral("elr");
    const QStringList login = {QStringLiteral("(connected)"), QStringLiteral("USER"), QStringLiteral("PASS")};
    const QStringList loggedIn = login + QStringList{QStringLiteral("PWD")};
    // The empty-user row expects USER to be sent with no argument and refused by the server, so
    // the session does not reject an empty user itself. The missing-directory row expects two
    // CWDs: "pub" succeeds because it is created below, and "missing" fails.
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
        // A fresh server per case, since the options differ and the file check needs an empty
        // home.
        TestFtpServer server(c.server);
        ASSERT_TRUE(QDir(server.home()).mkpath(QStringLiteral("pub")));
        FtpUploadRequest request = uploadRequest(server, c.directory, file.path());
        request.UserID = c.user;
        request.Password = c.password;

        EXPECT_EQ(failureOf(request), c.reply);

        const QList<FtpCommand> commands = server.commands();
        // Only a prefix is compared, which leaves anything logged after the refusal, such as the
        // end of the session, unchecked.
        EXPECT_EQ(namesOf(commands).mid(0, c.commands.size()), c.commands);
        // value(1) yields an empty command if the log is shorter; for the empty-user row the
        // argument must be empty too.
        EXPECT_EQ(commands.value(1).argument, c.user);
        // Nothing may be stored, not even a partial file.
        EXPECT_EQ(filesUnder(server.home()), QStringList());
    }
}

// After a refusal the session stays logged in, and QUIT waits for Close.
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

// Every one of these field errors must fail before anything connects. All ten cases share one
// server, whose log must stay empty.
TEST(FtpSessionTest, aRequestAtFaultFailsBeforeAnythingIsSent)
{
    TestFtpServer server;
    const ExportedFile file;
    const QString missing = file.path() + QStringLiteral(".gone");
    // The port must parse as an integer from 1 to 65535. CR or LF is refused in the user name,
    // password and directory, so no text after a line break can reach the server as a further
    // command. A host holding "/" is refused, and the local file must open.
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
    // One shared server for the whole table means this single check covers every case.
    EXPECT_EQ(server.commands(), QList<FtpCommand>());
}

// server says which reply to withhold or how to treat the data connection; largeFile selects the
// 16 MiB file instead of the small one.
struct StallCase {
    const char* name;
    FtpMisbehaviour server;
    QString directory;
    QString failure;
    bool largeFile = false;
};

TEST(FtpSessionTest, aServerThatStopsAnsweringEndsTheUploadAtTheLimitItPassed)
{
    // The expected texts show that the first limit bounds the whole log-in and the second bounds
    // each later wait. Each message names the limit that ran out.
    const FtpLimits limits{2s, 3s};
    const QString logIn = QStringLiteral("The FTP server did not complete the log-in within 2 seconds");
    const QString noAnswer = QStringLiteral("The FTP server did not answer within 3 seconds");
    // An empty reply makes the server stay silent at that point. "STORED" is the reply that
    // follows the arrival of the data, and "none" and "hold" describe the data connection, as the
    // case names say.
    const StallCase cases[] = {
        {"no greeting", {.replies = {{"GREETING", ""}}}, QString(), logIn},
        {"no answer to the password", {.replies = {{"PASS", ""}}}, QString(), logIn},
        {"no answer to a change of directory", {.replies = {{"CWD", ""}}}, QStringLiteral("pub"), noAnswer},
        {"no answer to the upload", {.replies = {{"STOR", ""}}}, QString(), noAnswer},
        {"no answer once the data arrived", {.replies = {{"STORED", ""}}}, QString(), noAnswer},
        {"no connection back for the data",
         {.data = QStringLiteral("none")},
         QString(),
         QStringLiteral("The FTP server did not connect back for the data within 3 seconds")},
        // More than the sockets on both ends hold, so the data stops moving.
        {"data connection that is never read",
         {.data = QStringLiteral("hold")},
         QString(),
         QStringLiteral("No data could be sent to the FTP server for 3 seconds"),
         true},
    };
    const ExportedFile file;
    const QTemporaryDir largeFolder;
    const QString largeFile = largeFolder.filePath(QStringLiteral("webstats.txt"));
    QFile large(largeFile);
    // The file is only grown to its size, which is all this case needs.
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(16 * 1024 * 1024));
    // The cases wait out their limits side by side, each against a server of its own.
    std::vector<std::unique_ptr<MisbehavingFtpServer>> servers;
    // unique_ptr keeps each server at a fixed address and alive, while the vector grows, until
    // every future has been read.
    std::vector<std::future<TimedFailure>> outcomes;
    for (const StallCase& c : cases) {
        servers.push_back(std::make_unique<MisbehavingFtpServer>(c.server));
        const FtpUploadRequest request =
            uploadRequest(*servers.back(), c.directory, c.largeFile ? largeFile : file.path());
        // The request is captured by value, so the worker holds nothing from this iteration.
        // std::launch::async starts each case on its own thread at once.
        outcomes.push_back(
            std::async(std::launch::async, [request, limits] { return timedFailureOf(request, limits); }));
    }
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // get blocks until that case ends, so the loop takes about as long as the slowest case,
        // not the sum of all cases.
        const TimedFailure outcome = outcomes[i].get();
        EXPECT_EQ(outcome.text, cases[i].failure);
        // Only a bound far below the default limits is checked. Passing it shows the given limits
        // were applied; the test does not look for an exact time.
        EXPECT_LT(outcome.elapsedMs, kFarBelowDefaultLimitsMs);
    }
}

struct MisbehaviourCase {
    const char* name;
    FtpMisbehaviour server;
    QString failure;
};

TEST(FtpSessionTest, aServerThatMisbehavesEndsTheUploadWithWordsThatSayHow)
{
    const QString closed = QStringLiteral("The FTP server closed the connection");
    const QString reset = QStringLiteral("Connection reset by peer (Error #10054)");
    const QString notFtp = QStringLiteral("The FTP server's reply was not understood");
    // A reply spanning several lines must come back whole, line breaks included.
    const QString severalLines = QStringLiteral("530-Login incorrect.\n Try again tomorrow.\n530 Last line");
    // 2000 characters exceed the bound, so only the first 1024 characters are expected.
    const QString overlong =
        QStringLiteral("530-") + QString(2000, QLatin1Char('x')) + QStringLiteral("\n530 End");
    // then gives what the server does after its reply. Closing or resetting after STOR's 150 reply
    // must be reported as the connection ending, not as a missing reply. A 421 greeting is shown
    // as sent, while a 120 greeting is called unexpected. A reply after the data other than the
    // awaited one gives "did not arrive whole".
    const MisbehaviourCase cases[] = {
        {"control connection closed after the 150 reply", {.then = {{"STOR", "close"}}}, closed},
        {"control connection reset after the 150 reply", {.then = {{"STOR", "reset"}}}, reset},
        {"closed once the data arrived, without a reply",
         {.replies = {{"STORED", ""}}, .then = {{"STORED", "close"}}},
         closed},
        {"reset once the data arrived, without a reply",
         {.replies = {{"STORED", ""}}, .then = {{"STORED", "reset"}}},
         reset},
        {"greeting that is no FTP", {.replies = {{"GREETING", "hello there"}}}, notFtp},
        {"reply that is no FTP", {.replies = {{"CWD", "hello there"}}}, notFtp},
        {"reply of a code alone", {.replies = {{"PASS", "230"}}}, notFtp},
        {"refusal on several lines", {.replies = {{"PASS", severalLines}}}, severalLines},
        {"refusal longer than the bound", {.replies = {{"PASS", overlong}}}, overlong.left(1024)},
        {"greeting that turns people away",
         {.replies = {{"GREETING", "421 Too many users."}}},
         QStringLiteral("421 Too many users.")},
        {"greeting that asks to wait",
         {.replies = {{"GREETING", "120 Ready in 5 minutes."}}},
         QStringLiteral("The FTP server gave an unexpected reply: 120 Ready in 5 minutes.")},
        {"data that is not confirmed",
         {.replies = {{"STORED", "200 Perhaps."}}},
         QStringLiteral("The file did not arrive whole")},
    };
    const ExportedFile file;
    for (const MisbehaviourCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server per case, since each case has its own misbehaviour.
        const MisbehavingFtpServer server(c.server);
        // The "pub" directory gives the case about an odd CWD reply a CWD to answer.
        EXPECT_EQ(failureOf(uploadRequest(server, QStringLiteral("pub"), file.path())), c.failure);
    }
}

struct QuitCase {
    const char* name;
    FtpMisbehaviour server;
    QString failure;
    QString closeFailure;
};

TEST(FtpSessionTest, aRefusedQuitAfterTheFileArrivedFailsCloseWithTheReplyAndTheConnectionEndsAllTheSame)
{
    const QString refusal = QStringLiteral("500 Not now.");
    const QString none = QStringLiteral("(no failure)");
    // The 553 row expects Close to succeed even though the server refuses QUIT the same way.
    const QuitCase cases[] = {
        {"file stored", {.replies = {{"QUIT", refusal}}}, none, refusal},
        // That failure was reported already.
        {"upload refused",
         {.replies = {{"STOR", "553 No."}, {"QUIT", refusal}}},
         QStringLiteral("553 No."),
         none},
    };
    const ExportedFile file;
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MisbehavingFtpServer server(c.server);
        FtpSession session(kShortLimits);
        EXPECT_EQ(failureOf(session, uploadRequest(server, QString(), file.path())), c.failure);
        // Commands logged from here on are the ones Close caused.
        const qsizetype before = server.commands().size();

        EXPECT_EQ(closeFailureOf(session), c.closeFailure);
        // "(disconnected)" may be logged after Close returns, so the test waits for it instead of
        // reading the log at once.
        ASSERT_TRUE(waitForCommand(server, QStringLiteral("(disconnected)")));
        // Exactly QUIT and then the disconnect: a refused QUIT neither keeps the connection open
        // nor leads to another try.
        EXPECT_EQ(namesOf(server.commands().mid(before)),
                  QStringList({QStringLiteral("QUIT"), QStringLiteral("(disconnected)")}));
    }
}

// A bare "::1" must reach the same server as "[::1]". The file is removed after each try so the
// second host is checked on its own.
TEST(FtpSessionTest, aBareIpv6AddressIsTakenLikeOneInBrackets)
{
    FtpServerOptions options;
    options.host = QStringLiteral("::1");
    TestFtpServer server(options);
    const ExportedFile file;
    for (const QString& host : {QStringLiteral("::1"), QStringLiteral("[::1]")}) {
        SCOPED_TRACE(host.toStdString());
        FtpUploadRequest request = uploadRequest(server, QString(), file.path());
        request.Host = host;
        EXPECT_EQ(failureOf(request), QStringLiteral("(no failure)"));
        const QString stored = server.home() + QStringLiteral("/webstats.txt");
        EXPECT_EQ(contentOf(stored), kUploadBytes);
        QFile::remove(stored);
    }
}

TEST(FtpSessionTest, aServerNobodyListensOnIsASocketError)
{
    const ExportedFile file;
    // The fields in order are Host, PortText, UserID, Password, Directory and LocalPath, the same
    // order uploadRequest fills.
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
    // Every limit but the QUIT limit as it is unless told otherwise, so only the QUIT limit can end the wait
    // soon; a short one keeps the test quick.
    FtpLimits limits;
    limits.QuitTimeout = 1s;
    FtpSession session(limits);
    session.Upload(uploadRequest(server, QString(), file.path()));

    QElapsedTimer elapsed;
    elapsed.start();
    session.Close();
    // The other limits keep their default values, so finishing below this bound shows the 1 s QUIT
    // limit ended the wait.
    EXPECT_LT(elapsed.elapsed(), kFarBelowDefaultLimitsMs);
    // QUIT was sent even though no reply to it ever came.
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

    // The aborter waits until CWD is logged, so Abort arrives while Upload waits on the muted
    // reply, not before the session has connected.
    std::thread aborter([&server, &session] {
        waitForCommand(server, QStringLiteral("CWD"));
        session.Abort();
    });
    QElapsedTimer elapsed;
    elapsed.start();
    const QString failure = failureOf(session, uploadRequest(server, QStringLiteral("pub"), file.path()));
    aborter.join();

    // The failure is FtpSession::AbortedText, not the text of a timeout.
    EXPECT_EQ(failure, FtpSession::AbortedText);
    EXPECT_LT(elapsed.elapsed(), kFarBelowDefaultLimitsMs);
    session.Close();
    // An aborted session sends no QUIT, even when Close is called afterwards.
    EXPECT_FALSE(namesOf(server.commands()).contains(QStringLiteral("QUIT")));
}

} // namespace
