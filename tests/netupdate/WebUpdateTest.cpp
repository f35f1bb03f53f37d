#include "netupdate/WebUpdate.h"
#include "TestServers.h"
#include "platform/Service.h"
#include "platform/fakes/FakeInternet.h"
#include "stats/SettingsStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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
    return QStringLiteral("c:") + QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

void expectFetchedApplied()
{
    EXPECT_EQ(store().settingValue(stats::WorldPresentPeople), QStringLiteral("6,100,000,000"));
    EXPECT_EQ(store().settingDefault(stats::WorldPresentPeople), QStringLiteral("6,100,000,000"));
    EXPECT_EQ(store().settingValue(stats::ZorelPresentPeople), QStringLiteral("3,500,000,000"));
    EXPECT_EQ(store().settingDefault(stats::UpdateMsg), QStringLiteral("Fetched"));
}

// Plays the progress and announcement dialogs of the interactive run.
class FakeFront final : public netupdate::WebUpdateFront {
public:
    std::optional<QByteArray> FetchWithProgress() override
    {
        ++fetches;
        return body;
    }
    void ShowAnnouncement() override { announcements.append(store().settingDefault(stats::UpdateMsg)); }

    std::optional<QByteArray> body;
    int fetches = 0;
    QStringList announcements;
};

class WebUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store().reset();
        server.writeFile(QStringLiteral("stats.txt"), kStats);
        options.Limits = {3s, 3s};
    }
    void TearDown() override { store().reset(); }

    static void setAddress(const QString& address) { store().setSettingValue(stats::WebUpdateUrl, address); }

    void expectNothingChanged() const
    {
        const stats::SettingsData now = store().snapshot();
        EXPECT_EQ(now.SettingDefaults, before.SettingDefaults);
        EXPECT_EQ(now.SettingValues, before.SettingValues);
    }

    // A file on this machine, named by a "C:\" address.
    QString localFile(const QByteArray& content) const
    {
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
        before.SettingValues[stats::WebUpdateUrl] = run.address;
        EXPECT_FALSE(WebUpdate(true, options));
        expectNothingChanged();
    }
}

TEST_F(WebUpdateTest, htmlPageSucceedsAndChangesNothing)
{
    setAddress(server.url(QStringLiteral("/html")));
    before = store().snapshot();

    EXPECT_TRUE(WebUpdate(true, options));

    expectNothingChanged();
}

TEST_F(WebUpdateTest, offlineAutomaticRunFetchesNothingAndSucceeds)
{
    network.connected = false;
    setAddress(server.url(QStringLiteral("/files/stats.txt")));
    before = store().snapshot();

    EXPECT_TRUE(WebUpdate(true, options));

    expectNothingChanged();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(WebUpdateTest, stopRequestedBeforeTheRunFetchesNothing)
{
    std::stop_source stop;
    stop.request_stop();
    options.Stop = stop.get_token();
    setAddress(server.url(QStringLiteral("/files/stats.txt")));
    before = store().snapshot();

    EXPECT_FALSE(WebUpdate(true, options));

    expectNothingChanged();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(WebUpdateTest, proxySettingDecidesWhetherTheFetchGoesThroughTheProxy)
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
    int round = 0;
    for (const ProxyCase& c : cases) {
        SCOPED_TRACE(c.proxyServer.toStdString());
        store().reset();
        proxy.text = c.proxyServer;
        const QString url = server.url(QStringLiteral("/files/stats.txt?round=%1").arg(++round));
        setAddress(url);

        EXPECT_TRUE(WebUpdate(true, options));

        expectFetchedApplied();
        EXPECT_EQ(tinyProxy.relayed(url), c.throughProxy);
    }
}

TEST_F(WebUpdateTest, proxyEnvironmentVariablesAreTheSystemProxyAndItsBypass)
{
    const TinyProxy tinyProxy;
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
    int round = 0;
    for (const BypassCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv lower("no_proxy", c.lower);
        const ScopedEnv upper("NO_PROXY", c.upper);
        store().reset();
        const QString url = server.url(QStringLiteral("/files/stats.txt?round=%1").arg(++round));
        setAddress(url);

        EXPECT_TRUE(WebUpdate(true, options));

        expectFetchedApplied();
        EXPECT_EQ(tinyProxy.relayed(url), c.throughProxy);
    }
}

TEST_F(WebUpdateTest, fileCarryingWebUpdateUrlMovesTheNextRun)
{
    const QString second = server.url(QStringLiteral("/files/second.txt"));
    server.writeFile(QStringLiteral("first.txt"), "WebUpdateUrl=" + second.toLatin1() + "\r\n");
    server.writeFile(QStringLiteral("second.txt"), "UpdateMsg=From the second file\r\n");
    setAddress(server.url(QStringLiteral("/files/first.txt")));

    EXPECT_TRUE(WebUpdate(true, options));
    EXPECT_EQ(store().settingDefault(stats::WebUpdateUrl), second);
    EXPECT_TRUE(WebUpdate(true, options));

    const QList<LoggedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].path, QStringLiteral("/files/second.txt"));
    EXPECT_EQ(store().settingValue(stats::UpdateMsg), QStringLiteral("From the second file"));
}

TEST_F(WebUpdateTest, localFileOnDriveCIsReadWithoutAConnection)
{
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
    front.body = kStats;
    for (const LocalCase& c : cases) {
        SCOPED_TRACE(c.name);
        setAddress(c.address);
        before = store().snapshot();
        EXPECT_FALSE(WebUpdate(true, options));
        options.Front = &front;
        EXPECT_FALSE(WebUpdate(false, options));
        options.Front = nullptr;
        expectNothingChanged();
    }
    EXPECT_EQ(front.fetches, 0);
    EXPECT_TRUE(front.announcements.isEmpty());
}

TEST_F(WebUpdateTest, interactiveRunFetchesThroughItsFrontAndAnnouncesTheNewDefaults)
{
    network.connected = false; // the interactive run does not ask
    setAddress(server.url(QStringLiteral("/files/stats.txt")));
    FakeFront front;
    front.body = kStats;
    options.Front = &front;

    EXPECT_TRUE(WebUpdate(false, options));

    expectFetchedApplied();
    EXPECT_EQ(front.fetches, 1);
    EXPECT_EQ(front.announcements, QStringList(QStringLiteral("Fetched")));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(WebUpdateTest, interactiveRunThatFailsOrHasNoFrontChangesNothing)
{
    setAddress(server.url(QStringLiteral("/files/stats.txt")));
    before = store().snapshot();
    FakeFront front; // closes without success
    options.Front = &front;

    EXPECT_FALSE(WebUpdate(false, options));
    options.Front = nullptr;
    EXPECT_FALSE(WebUpdate(false, options));

    expectNothingChanged();
    EXPECT_EQ(front.fetches, 1);
    EXPECT_TRUE(front.announcements.isEmpty());
}

TEST_F(WebUpdateTest, interactiveRunReadsALocalFileItselfAndAnnounces)
{
    setAddress(localFile("UpdateMsg=From the local file\r\n"));
    FakeFront front;
    options.Front = &front;

    EXPECT_TRUE(WebUpdate(false, options));

    EXPECT_EQ(front.fetches, 0);
    EXPECT_EQ(front.announcements, QStringList(QStringLiteral("From the local file")));
}

} // namespace
