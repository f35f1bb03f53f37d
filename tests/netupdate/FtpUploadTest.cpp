/*
 * Checks FtpUpload, which reports through Qt signals: after start, uploaded says the file is
 * stored while the session stays open, closeSession or destruction ends the session, and failed
 * and finished report the rest. Reports records the signals in order, as a dialog would see them,
 * and the tests wait on its count with QTest::qWaitFor, which runs the event loop so the signals
 * are delivered. TestFtpServer and MisbehavingFtpServer act as the server side. CapturedOutput
 * redirects this process's stdout and stderr into a temporary file so the password test can search
 * what was written.
 */
#include "netupdate/FtpUpload.h"
#include "FtpTestSupport.h"
#include "TestServers.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <memory>
#include <unistd.h>

using netupdate::FtpSession;
using netupdate::FtpUpload;
using netupdate::FtpUploadRequest;

namespace {

// Upper bound for each wait on a signal or a logged command; a passing test returns long before
// it.
constexpr int kWaitMs = 20'000;
// Well below the limits an upload has unless told otherwise.
constexpr qint64 kFarBelowDefaultLimitsMs = 30'000;

// What an upload reported, in order, as a dialog would see it.
class Reports final {
public:
    // Each signal appends one line, and a failure appends "failed: " followed by its text, so
    // order and wording compare as a single list.
    explicit Reports(FtpUpload& upload)
    {
        QObject::connect(&upload, &FtpUpload::uploaded,
                         [this] { events.append(QStringLiteral("uploaded")); });
        QObject::connect(&upload, &FtpUpload::failed,
                         [this](const QString& text) { events.append(QStringLiteral("failed: ") + text); });
        QObject::connect(&upload, &FtpUpload::finished,
                         [this] { events.append(QStringLiteral("finished")); });
    }

    // qWaitFor runs the event loop while it polls, which lets signals arrive. It returns false
    // once kWaitMs has passed.
    bool waitForCount(qsizetype count) const
    {
        return QTest::qWaitFor([this, count] { return events.size() >= count; }, kWaitMs);
    }

    QStringList events;
};

// The same 20 s poll as in the session test, but it runs the event loop while waiting.
bool waitForCommand(const TestFtpServer& server, const QString& name)
{
    return QTest::qWaitFor([&server, &name] { return namesOf(server.commands()).contains(name); }, kWaitMs);
}

// The bytes written to the standard output and error of this process while it lives.
class CapturedOutput final {
public:
    // Flushing stdio first keeps earlier output out of the file. dup saves the real descriptors,
    // then dup2 points both streams at the temporary file.
    CapturedOutput()
    {
        m_file.open();
        std::fflush(stdout);
        std::fflush(stderr);
        m_savedOut = ::dup(STDOUT_FILENO);
        m_savedError = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    // Restoring in the destructor puts the output back even when an ASSERT ends the test early.
    ~CapturedOutput() { restore(); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // Stops capturing, then reads everything written, starting from the beginning of the file.
    QByteArray finish()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        // A negative saved descriptor means the output was already restored, so finish followed by
        // the destructor restores only once.
        if (m_savedOut < 0)
            return;
        // Flushing before switching back sends buffered output into the file rather than to the
        // terminal.
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_savedOut, STDOUT_FILENO);
        ::dup2(m_savedError, STDERR_FILENO);
        ::close(m_savedOut);
        ::close(m_savedError);
        m_savedOut = m_savedError = -1;
    }

    QTemporaryFile m_file;
    int m_savedOut = -1;
    int m_savedError = -1;
};

TEST(FtpUploadTest, reportsTheStoredFileWhileTheSessionIsOpenAndSendsQuitOnlyWhenTold)
{
    TestFtpServer server;
    ASSERT_TRUE(QDir(server.home()).mkpath(QStringLiteral("pub/stats")));
    const ExportedFile file;
    FtpUpload upload(uploadRequest(server, QStringLiteral("/pub//stats/"), file.path()));
    Reports reports(upload);
    QList<FtpCommand> atUploaded;
    // Takes a snapshot of the log at the moment uploaded fires, to prove nothing else is sent
    // until closeSession.
    QObject::connect(&upload, &FtpUpload::uploaded, [&] { atUploaded = server.commands(); });

    upload.start();
    ASSERT_TRUE(reports.waitForCount(1));

    EXPECT_EQ(reports.events, QStringList{QStringLiteral("uploaded")});
    // STOR being the last command shows uploaded fires before QUIT, with the session still open.
    EXPECT_EQ(namesOf(atUploaded).last(), QStringLiteral("STOR"));
    EXPECT_EQ(contentOf(server.home() + QStringLiteral("/pub/stats/webstats.txt")), kUploadBytes);
    // However long people take to read that the file arrived, the session waits for them.
    QTest::qWait(300);
    EXPECT_EQ(server.commands(), atUploaded);
    EXPECT_EQ(reports.events, QStringList{QStringLiteral("uploaded")});

    upload.closeSession();
    ASSERT_TRUE(reports.waitForCount(2));
    EXPECT_EQ(reports.events, QStringList({QStringLiteral("uploaded"), QStringLiteral("finished")}));
    // closeSession adds only QUIT, with no argument, and finished follows it.
    const FtpCommand quit{QStringLiteral("QUIT"), QString()};
    EXPECT_EQ(server.commands(), atUploaded + QList<FtpCommand>{quit});
}

// A null portText keeps the server's port; reachesServer says whether the server should log any
// command at all.
struct FailureCase {
    const char* name;
    QString portText;
    QString password;
    QString failure;
    bool reachesServer;
};

TEST(FtpUploadTest, aFailureIsReportedWithItsTextThenTheUploadFinishes)
{
    const FtpServerOptions account;
    const FailureCase cases[] = {
        {"refused login", QString(), QStringLiteral("wrong"), QStringLiteral("530 Authentication failed."),
         true},
        {"port that is no number", QStringLiteral("21x"), account.password,
         QStringLiteral("'21x' is not a valid integer value"), false},
    };
    const ExportedFile file;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestFtpServer server;
        FtpUploadRequest request = uploadRequest(server, QString(), file.path());
        // isNull rather than isEmpty, so a row could still test an empty port string.
        if (!c.portText.isNull())
            request.PortText = c.portText;
        request.Password = c.password;
        FtpUpload upload(request);
        Reports reports(upload);

        upload.start();
        ASSERT_TRUE(reports.waitForCount(2));

        EXPECT_EQ(reports.events,
                  QStringList({QStringLiteral("failed: ") + c.failure, QStringLiteral("finished")}));
        // The port case fails before connecting, so its server logs nothing.
        EXPECT_EQ(server.commands().isEmpty(), !c.reachesServer);
        EXPECT_FALSE(QFile::exists(server.home() + QStringLiteral("/webstats.txt")));
    }
}

TEST(FtpUploadTest, aRefusedQuitIsReportedAfterTheFileArrived)
{
    const MisbehavingFtpServer server({.replies = {{"QUIT", "500 Not now."}}});
    const ExportedFile file;
    FtpUpload upload(uploadRequest(server, QString(), file.path()));
    Reports reports(upload);
    upload.start();
    ASSERT_TRUE(reports.waitForCount(1));
    upload.closeSession();
    // A QUIT refused after success is reported as failed, between uploaded and finished.
    ASSERT_TRUE(reports.waitForCount(3));

    EXPECT_EQ(reports.events, QStringList({QStringLiteral("uploaded"), QStringLiteral("failed: 500 Not now."),
                                           QStringLiteral("finished")}));
}

TEST(FtpUploadTest, abortEndsAStalledUploadAtOnceWithAFailure)
{
    FtpServerOptions options;
    options.muted = {QStringLiteral("CWD")};
    TestFtpServer server(options);
    const ExportedFile file;
    FtpUpload upload(uploadRequest(server, QStringLiteral("pub"), file.path()));
    Reports reports(upload);
    upload.start();
    // Waiting for the muted CWD ensures the abort hits an upload that is waiting on the server.
    ASSERT_TRUE(waitForCommand(server, QStringLiteral("CWD")));

    QElapsedTimer elapsed;
    elapsed.start();
    upload.abort();
    ASSERT_TRUE(reports.waitForCount(2));

    EXPECT_LT(elapsed.elapsed(), kFarBelowDefaultLimitsMs);
    EXPECT_EQ(reports.events, QStringList({QStringLiteral("failed: ") + FtpSession::AbortedText,
                                           QStringLiteral("finished")}));
    // The abort sends no QUIT.
    EXPECT_FALSE(namesOf(server.commands()).contains(QStringLiteral("QUIT")));
}

TEST(FtpUploadTest, destroyingTheUploadEndsItCleanlyWhileItWaitsForTheServerOrForPeople)
{
    FtpServerOptions options;
    options.muted = {QStringLiteral("CWD")};
    TestFtpServer stalled(options);
    TestFtpServer answering;
    const ExportedFile file;
    {
        SCOPED_TRACE("waiting for the server");
        auto upload = std::make_unique<FtpUpload>(uploadRequest(stalled, QStringLiteral("pub"), file.path()));
        Reports reports(*upload);
        upload->start();
        ASSERT_TRUE(waitForCommand(stalled, QStringLiteral("CWD")));
        QElapsedTimer elapsed;
        elapsed.start();
        // Destroying the upload mid-wait must return quickly; the 100 ms of event loop that
        // follows shows no late signal is delivered.
        upload.reset();
        EXPECT_LT(elapsed.elapsed(), kFarBelowDefaultLimitsMs);
        QTest::qWait(100);
        EXPECT_EQ(reports.events, QStringList());
    }
    {
        SCOPED_TRACE("waiting for people to read that the file arrived");
        auto upload = std::make_unique<FtpUpload>(uploadRequest(answering, QString(), file.path()));
        Reports reports(*upload);
        upload->start();
        ASSERT_TRUE(reports.waitForCount(1));
        // Destroying after uploaded must send QUIT before the destructor returns, since the log is
        // read straight afterwards.
        upload.reset();
        EXPECT_EQ(answering.commands().last().command, QStringLiteral("QUIT"));
        QTest::qWait(100);
        EXPECT_EQ(reports.events, QStringList{QStringLiteral("uploaded")});
    }
}

TEST(FtpUploadTest, thePasswordReachesNeitherTheOutputNorAnyFileNorAFailureText)
{
    TestFtpServer server;
    const ExportedFile file;
    const QString wrongPassword = QStringLiteral("typed-but-wrong S3cr3t");
    QStringList events;
    // Capturing starts before both uploads, so any output from either is caught.
    CapturedOutput output;
    for (const QString& password : {FtpServerOptions().password, wrongPassword}) {
        FtpUploadRequest request = uploadRequest(server, QString(), file.path());
        request.Password = password;
        FtpUpload upload(request);
        Reports reports(upload);
        upload.start();
        ASSERT_TRUE(reports.waitForCount(1));
        upload.closeSession();
        ASSERT_TRUE(reports.waitForCount(2));
        events += reports.events;
    }
    const QByteArray written = output.finish();

    ASSERT_EQ(events, QStringList({QStringLiteral("uploaded"), QStringLiteral("finished"),
                                   QStringLiteral("failed: 530 Authentication failed."),
                                   QStringLiteral("finished")}));
    // The folders searched, with subfolders, for files that hold either password.
    const QStringList folders = {qEnvironmentVariable("HOME"), qEnvironmentVariable("XDG_CONFIG_HOME"),
                                 qEnvironmentVariable("XDG_CONFIG_DIRS"),
                                 qEnvironmentVariable("XDG_RUNTIME_DIR")};
    for (const QString& password : {FtpServerOptions().password, wrongPassword}) {
        // Searched as UTF-8 bytes, the same form used for the files.
        EXPECT_FALSE(written.contains(password.toUtf8()));
        // Failure texts may quote the server's reply but must not contain the typed password.
        EXPECT_FALSE(events.join(QLatin1Char('\n')).contains(password));
        EXPECT_EQ(filesHolding(password.toUtf8(), folders), QStringList());
    }
}

} // namespace
