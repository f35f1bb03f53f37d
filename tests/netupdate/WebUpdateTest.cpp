/*
 * Checks WebUpdate in its automatic and interactive modes against the test HTTP server, tinyproxy,
 * closed ports, local "C:\" files, and faked or environment-based proxy settings. Each test stores
 * an address as the WebUpdateUrl setting, runs WebUpdate with the fixture's options, and then
 * inspects the settings store and the server's or proxy's logs. A run that succeeds applies the
 * file to both the values and the defaults. A run that fails must leave both exactly as they were
 * in the snapshot taken beforehand. FakeFront stands in for the interactive dialogs: it drives the
 * fetch to its end through a local event loop and records the signals it sees and the
 * announcements it makes.
 */
#include "netupdate/WebUpdate.h"
#include "TestServers.h"
#include "netupdate/WebFetch.h"
#include "platform/Service.h"
#include "platform/fakes/FakeInternet.h"
#include "stats/SettingsStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

using netupdate::WebFetch;
using netupdate::WebUpdate;
using netupdate::WebUpdateOptions;
using stats::SettingsStore;
using namespace std::chrono_literals;

namespace {

const QByteArray kStats =
    "WorldPresentPeople=6,100,000,000\r\nZorelPresentPeople=3,500,000,000\r\nUpdateMsg=Fetched\r\n";

SettingsStore& store()
{
    return SettingsStore::instance();
}

// "C:\..." for a path of this machine.
QString driveCAddress(const QString& path)
{
    // Prefixes "c:" and turns every slash into a backslash. For example, "/tmp/x/webstats.txt"
    // becomes "c:\tmp\x\webstats.txt".
    return QStringLiteral("c:") + QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

void expectFetchedApplied()
{
    // World is checked as both value and default, and UpdateMsg only as a default, which is what
    // the announcement reads.
    EXPECT_EQ(store().settingValue(stats::WorldPresentPeople), QStringLiteral("6,100,000,000"));
    EXPECT_EQ(store().settingDefault(stats::WorldPresentPeople), QStringLiteral("6,100,000,000"));
    EXPECT_EQ(store().settingValue(stats::ZorelPresentPeople), QStringLiteral("3,500,000,000"));
    EXPECT_EQ(store().settingDefault(stats::UpdateMsg), QStringLiteral("Fetched"));
}

// Plays the progress and announcement dialogs of the interactive run, as a person who closes the progress
// once the fetch is done or has failed, or at once when told to. It notes what it is told.
class FakeFront final : public netupdate::WebUpdateFront {
public:
    void ShowProgress(WebFetch& fetch) override
    {
        ++progressShown;
        // With closeAtOnce the fetch is never started, so nothing is recorded and no request is
        // made. abort() runs in both cases, standing for the person closing the dialog.
        if (!closeAtOnce)
            watch(fetch);
        fetch.abort();
    }
    // Records the UpdateMsg default as it is when the run announces.
    void ShowAnnouncement() override { announcements.append(store().settingDefault(stats::UpdateMsg)); }

    bool closeAtOnce = false;
    int progressShown = 0;
    // "connecting", "connected" (once for a run of them), "failed: " and its text, "done".
    QStringList told;
    QStringList announcements;

private:
    void watch(WebFetch& fetch)
    {
        QEventLoop loop;
        // Every connection uses the local loop as its context, so all of them are dropped when
        // watch returns and later signals cannot reach a loop that no longer exists.
        QObject::connect(&fetch, &WebFetch::connecting, &loop,
                         [this] { told.append(QStringLiteral("connecting")); });
        QObject::connect(&fetch, &WebFetch::connected, &loop, [this] {
            // Repeated "connected" signals in a row are recorded once.
            if (told.last() != QStringLiteral("connected"))
                told.append(QStringLiteral("connected"));
        });
        QObject::connect(&fetch, &WebFetch::failed, &loop, [this, &loop](const QString& text) {
            told.append(QStringLiteral("failed: ") + text);
            loop.quit();
        });
        QObject::connect(&fetch, &WebFetch::done, &loop, [this, &loop] {
            told.append(QStringLiteral("done"));
            loop.quit();
        });
        // Ends the wait after 30 s if the fetch never reports done or failed, so a broken run
        // cannot hang the test.
        QTimer::singleShot(30s, &loop, &QEventLoop::quit);
        fetch.start();
        loop.exec();
    }
};

class WebUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store().reset();
        server.writeFile(QStringLiteral("stats.txt"), kStats);
        // Short limits make the hanging and endless-body routes fail within seconds instead of
        // holding up the suite.
        options.Limits = {3s, 3s};
    }
    void TearDown() override { store().reset(); }

    static void setAddress(const QString& address) { store().setSettingValue(stats::WebUpdateUrl, address); }

    // A run in either mode; the interactive one through a front that waits for the fetch to end.
    bool runIn(bool automatic)
    {
        FakeFront front;
        WebUpdateOptions run = options;
        // An automatic run gets no front. The interactive one gets a FakeFront that lives only for
        // this call.
        run.Front = automatic ? nullptr : &front;
        return WebUpdate(automatic, run);
    }

    // A run in each mode, each from an address of its own, applies the file, and the proxy relayed it or not.
    void expectFetchInBothModes(const TinyProxy& tinyProxy, bool throughProxy)
    {
        for (const bool automatic : {true, false}) {
            SCOPED_TRACE(automatic ? "automatic" : "interactive");
            store().reset();
            // The round number makes each address unique. relayed(url) therefore matches only this
            // run and not an earlier line in the proxy's log.
            const QString url = server.url(QStringLiteral("/files/stats.txt?round=%1").arg(++m_round));
            setAddress(url);

            EXPECT_TRUE(runIn(automatic));

            expectFetchedApplied();
            EXPECT_EQ(tinyProxy.relayed(url), throughProxy);
        }
    }

    void expectNothingChanged() const
    {
        const stats::SettingsData now = store().snapshot();
        // Both defaults and values must equal the snapshot that the test took into before.
        EXPECT_EQ(now.SettingDefaults, before.SettingDefaults);
        EXPECT_EQ(now.SettingValues, before.SettingValues);
    }

    // A file on this machine, named by a "C:\" address.
    QString localFile(const QByteArray& content) const
    {
        // Every call writes the same file, replacing whatever an earlier call wrote.
        const QString path = files.filePath(QStringLiteral("webstats.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            throw std::runtime_error("Cannot write the local statistics file");
        return driveCAddress(path);
    }

    platform::FakeNetworkConnection network;
    platform::FakeSystemProxy proxy;
    const platform::ScopedService<platform::NetworkConnection> networkService{network};
    const platform::ScopedService<platform::SystemProxy> proxyService{proxy};
    TestHttpServer server;
    QTemporaryDir files;
    WebUpdateOptions options;
    stats::SettingsData before;

private:
    int m_round = 0;
};

TEST_F(WebUpdateTest, automaticRunAppliesTheFetchedFile)
{
    setAddress(server.url(QStringLiteral("/files/stats.txt")));

    EXPECT_TRUE(WebUpdate(true, options));

    expectFetchedApplied();
    EXPECT_EQ(server.requests().size(), 1);
}

struct FailingRun {
    const char* name;
    QString address;
    bool proxyUnreadable = false;
};

TEST_F(WebUpdateTest, failedAutomaticRunsChangeNothing)
{
    // Every address below must make the automatic run return false and leave the store untouched.
    const FailingRun runs[] = {
        {"status 404", server.url(QStringLiteral("/status/404"))},
        {"refused connection", QStringLiteral("http://127.0.0.1:%1/webstats.txt").arg(closedPort())},
        {"file address", QStringLiteral("file://") + files.filePath(QStringLiteral("webstats.txt"))},
        {"ftp address", QStringLiteral("ftp://127.0.0.1:%1/webstats.txt").arg(server.port())},
        {"redirect to a file", server.url(QStringLiteral("/redirect?to=file%3A%2F%2F%2Fetc%2Fhostname"))},
        {"another drive", QStringLiteral("D:\\webstats.txt")},
        {"body cut short", server.url(QStringLiteral("/short/stats.txt"))},
        {"endless body", server.url(QStringLiteral("/endless"))},
        {"server that never answers", server.url(QStringLiteral("/hang"))},
        {"unreadable proxy setting", server.url(QStringLiteral("/files/stats.txt")), true},
    };
    localFile(kStats); // a file: address must not read it
    before = store().snapshot();
    for (const FailingRun& run : runs) {
        SCOPED_TRACE(run.name);
        proxy.unreadable = run.proxyUnreadable;
        setAddress(run.address);
        // setAddress itself changes the WebUpdateUrl value, so the expected snapshot is given the
        // same value before comparing.
        before.SettingValues[stats::WebUpdateUrl] = run.address;
        EXPECT_FALSE(WebUpdate(true, options));
        expectNothingChanged();
    }
}

TEST_F(WebUpdateTest, htmlPageSucceedsAndChangesNothing)
{
    setAddress(server.url(QStringLiteral("/html")));
    before = store().snapshot();

    // The run reports success even though nothing in the store changes.
    EXPECT_TRUE(WebUpdate(true, options));

    expectNothingChanged();
}

TEST_F(WebUpdateTest, offlineAutomaticRunFetchesNothingAndSucceeds)
{
    network.connected = false;
    setAddress(server.url(QStringLiteral("/files/stats.txt")));
    before = store().snapshot();

    // When not connected, the automatic run counts as successful, and the server log shows it sent
    // nothing.
    EXPECT_TRUE(WebUpdate(true, options));

    expectNothingChanged();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(WebUpdateTest, stopRequestedBeforeTheRunFetchesNothing)
{
    std::stop_source stop;
    // The stop is requested before WebUpdate starts, so the run returns false without a request.
    stop.request_stop();
    options.Stop = stop.get_token();
    setAddress(server.url(QStringLiteral("/files/stats.txt")));
    before = store().snapshot();

    EXPECT_FALSE(WebUpdate(true, options));

    expectNothingChanged();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(WebUpdateTest, proxySettingDecidesWhetherTheFetchGoesThroughTheProxyInBothModes)
{
    const TinyProxy tinyProxy;
    const QString address = tinyProxy.address();
    struct ProxyCase {
        QString proxyServer;
        bool throughProxy;
    };
    const ProxyCase cases[] = {
        {address, true},
        {QStringLiteral("http://") + address, true},
        {QStringLiteral("ftp=127.0.0.1:%1;http=%2;https=127.0.0.1:%1").arg(closedPort()).arg(address), true},
        {QStringLiteral("ftp=") + address, false},
        {address + QLatin1Char(';'), false},
        {QString(), false},
    };
    for (const ProxyCase& c : cases) {
        SCOPED_TRACE(c.proxyServer.toStdString());
        proxy.text = c.proxyServer;
        expectFetchInBothModes(tinyProxy, c.throughProxy);
    }
}

TEST_F(WebUpdateTest, proxyEnvironmentVariablesAreTheSystemProxyAndItsBypassInBothModes)
{
    const TinyProxy tinyProxy;
    // Puts the real system-proxy service back, so the environment variables set below decide the
    // proxy instead of the fake.
    const platform::ScopedService<platform::SystemProxy> realProxy(
        platform::realService<platform::SystemProxy>());
    const ScopedEnv environment("http_proxy", QByteArray("http://") + tinyProxy.address().toLatin1() + "/");
    struct BypassCase {
        const char* name;
        QByteArray lower; // no_proxy
        QByteArray upper; // NO_PROXY
        bool throughProxy;
    };
    const BypassCase cases[] = {
        {"no bypass", "", "", true},
        {"the server's address", "127.0.0.1", "", false},
        {"in the upper-case spelling, among others", "", "localhost, 127.0.0.1", false},
        {"every host", "*", "", false},
        {"another host only", "other.example", "", true},
        {"the lower-case spelling wins", "other.example", "127.0.0.1", true},
    };
    for (const BypassCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv lower("no_proxy", c.lower);
        const ScopedEnv upper("NO_PROXY", c.upper);
        expectFetchInBothModes(tinyProxy, c.throughProxy);
    }
}

TEST_F(WebUpdateTest, fileCarryingWebUpdateUrlMovesTheNextRun)
{
    const QString second = server.url(QStringLiteral("/files/second.txt"));
    server.writeFile(QStringLiteral("first.txt"), "WebUpdateUrl=" + second.toLatin1() + "\r\n");
    server.writeFile(QStringLiteral("second.txt"), "UpdateMsg=From the second file\r\n");
    setAddress(server.url(QStringLiteral("/files/first.txt")));

    EXPECT_TRUE(WebUpdate(true, options));
    // The first file's WebUpdateUrl entry becomes the new default.
    EXPECT_EQ(store().settingDefault(stats::WebUpdateUrl), second);
    EXPECT_TRUE(WebUpdate(true, options));

    const QList<LoggedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    // The second run fetched the address carried by the first file, not the one set through
    // setAddress.
    EXPECT_EQ(requests[1].path, QStringLiteral("/files/second.txt"));
    EXPECT_EQ(store().settingValue(stats::UpdateMsg), QStringLiteral("From the second file"));
}

TEST_F(WebUpdateTest, localFileOnDriveCIsReadWithoutAConnection)
{
    // A "c:\" address is read from disk, so being offline does not stop the run and the server
    // gets no request.
    network.connected = false;
    const QString address = localFile(kStats);
    ASSERT_TRUE(address.startsWith(QStringLiteral("c:\\")));
    setAddress(address);

    EXPECT_TRUE(WebUpdate(true, options));

    expectFetchedApplied();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(WebUpdateTest, unreadableLocalFilesFailInBothModes)
{
    const QString fifo = files.filePath(QStringLiteral("fifo"));
    // Fails the test early if mkfifo is unavailable or cannot create the pipe.
    ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {fifo}), 0);
    struct LocalCase {
        const char* name;
        QString address;
    };
    const LocalCase cases[] = {
        {"missing file", driveCAddress(files.filePath(QStringLiteral("missing.txt")))},
        {"folder", driveCAddress(files.path())},
        // Reading a pipe would wait for a writer that never comes.
        {"pipe", driveCAddress(fifo)},
        {"larger than 1 MiB", localFile(kStats + QByteArray(1024 * 1024, ' '))},
    };
    FakeFront front;
    for (const LocalCase& c : cases) {
        SCOPED_TRACE(c.name);
        setAddress(c.address);
        before = store().snapshot();
        EXPECT_FALSE(WebUpdate(true, options));
        // The interactive run needs a front. It is removed again so the next automatic run uses
        // the fixture's options as they were.
        options.Front = &front;
        EXPECT_FALSE(WebUpdate(false, options));
        options.Front = nullptr;
        expectNothingChanged();
    }
    // Unreadable local files fail before any progress dialog or announcement.
    EXPECT_EQ(front.progressShown, 0);
    EXPECT_TRUE(front.announcements.isEmpty());
}

TEST_F(WebUpdateTest, interactiveRunTellsItsFrontHowTheFetchGoesAndAnnouncesTheNewDefaults)
{
    // Despite the fake reporting no connection, the interactive run still fetches, and the server
    // logs one request.
    network.connected = false; // the interactive run does not ask
    setAddress(server.url(QStringLiteral("/files/stats.txt")));
    FakeFront front;
    options.Front = &front;

    EXPECT_TRUE(WebUpdate(false, options));

    expectFetchedApplied();
    EXPECT_EQ(front.progressShown, 1);
    EXPECT_EQ(front.told, QStringList({QStringLiteral("connecting"), QStringLiteral("connected"),
                                       QStringLiteral("done")}));
    EXPECT_EQ(front.announcements, QStringList(QStringLiteral("Fetched")));
    EXPECT_EQ(server.requests().size(), 1);
}

struct UnfinishedInteractiveRun {
    const char* name;
    QString path;
    bool proxyUnreadable = false;
    bool closeAtOnce = false;
    QStringList told;
    // Most runs reach the server once. Runs that set 0 end before any request.
    qsizetype requests = 1;
};

TEST_F(WebUpdateTest, interactiveRunThatFailsOrIsClosedTellsWhyAndChangesNothing)
{
    const UnfinishedInteractiveRun runs[] = {
        {"status 404",
         QStringLiteral("/status/404"),
         false,
         false,
         {QStringLiteral("connecting"), QStringLiteral("connected"), QStringLiteral("failed: Not Found")}},
        {"unreadable proxy setting",
         QStringLiteral("/files/stats.txt"),
         true,
         false,
         {QStringLiteral("connecting"), QStringLiteral("failed: The proxy setting is not a text")},
         0},
        {"closed before the fetch began", QStringLiteral("/files/stats.txt"), false, true, {}, 0},
    };
    for (const UnfinishedInteractiveRun& run : runs) {
        SCOPED_TRACE(run.name);
        // The server's log grows over the loop, so only the requests added by this run are
        // counted.
        const qsizetype requestsBefore = server.requests().size();
        proxy.unreadable = run.proxyUnreadable;
        setAddress(server.url(run.path));
        before = store().snapshot();
        FakeFront front;
        front.closeAtOnce = run.closeAtOnce;
        options.Front = &front;

        EXPECT_FALSE(WebUpdate(false, options));

        expectNothingChanged();
        EXPECT_EQ(front.progressShown, 1);
        EXPECT_EQ(front.told, run.told);
        EXPECT_TRUE(front.announcements.isEmpty());
        // The unreadable proxy setting and the front closed at once both stop the run before
        // anything reaches the server.
        EXPECT_EQ(server.requests().size() - requestsBefore, run.requests);
    }
}

TEST_F(WebUpdateTest, interactiveRunWithoutAFrontFetchesNothing)
{
    setAddress(server.url(QStringLiteral("/files/stats.txt")));
    before = store().snapshot();

    // An interactive run with no front returns false and makes no request.
    EXPECT_FALSE(WebUpdate(false, options));

    expectNothingChanged();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(WebUpdateTest, interactiveRunReadsALocalFileItselfAndAnnounces)
{
    setAddress(localFile("UpdateMsg=From the local file\r\n"));
    FakeFront front;
    options.Front = &front;

    EXPECT_TRUE(WebUpdate(false, options));

    // A local file is read without showing progress, but the new UpdateMsg is still announced.
    EXPECT_EQ(front.progressShown, 0);
    EXPECT_EQ(front.announcements, QStringList(QStringLiteral("From the local file")));
}

} // namespace
