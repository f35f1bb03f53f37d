/*
 * Checks the background statistics worker against the test HTTP server, with the platform's
 * network and proxy services replaced by fakes. A worker fetches the address stored in the
 * settings, applies a successful file to the store, and then hands over to a callback on the main
 * thread. The tests show that the worker's thread stays alive until that callback has run. They
 * cover which outcomes reach the callback, a callback context that was destroyed, and stopping one
 * worker or all of them while they wait on the server or in their hand-over. Worker lifetimes are
 * tracked with QPointer, which turns null once a worker has been deleted.
 */
#include "netupdate/WebStatThread.h"
#include "TestServers.h"
#include "platform/Service.h"
#include "platform/fakes/FakeInternet.h"
#include "stats/SettingsStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QThread>

#include <functional>

using netupdate::StartWebStatThread;
using netupdate::StopAllWebStatThreads;
using netupdate::TWebStatThread;
using stats::SettingsStore;
using namespace std::chrono_literals;

namespace {

const QByteArray kStats = "WorldPresentPeople=6,100,000,000\r\nUpdateMsg=Fetched\r\n";

SettingsStore& store()
{
    return SettingsStore::instance();
}

bool fetchedApplied()
{
    // Only checks the first value of kStats, which is enough to tell whether a fetched file
    // reached the store.
    return store().settingValue(stats::WorldPresentPeople) == QStringLiteral("6,100,000,000");
}

int threadsOfThisProcess()
{
    // Every entry under /proc/self/task is one thread of this process (Linux only).
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Runs the main thread's events, freed workers included, until done() holds or the limit has passed.
bool runEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s)
{
    const QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        // Delivers pending deferred deletions explicitly, so that objects queued with deleteLater
        // are destroyed and any QPointer to them turns null within this loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    return true;
}

// Waits without running the main thread's events.
bool sleepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s)
{
    const QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Because no events are run here, a worker that needs the main thread for its hand-over
        // stays blocked. The stop tests rely on this.
        QThread::msleep(5);
    }
    return true;
}

class WebStatThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store().reset();
        server.writeFile(QStringLiteral("stats.txt"), kStats);
    }
    void TearDown() override
    {
        // Each test must leave no worker behind. A false result means some worker did not end
        // within 10 s.
        EXPECT_TRUE(StopAllWebStatThreads(10s));
        store().reset();
    }

    static void setAddress(const QString& address) { store().setSettingValue(stats::WebUpdateUrl, address); }

    platform::FakeNetworkConnection network;
    platform::FakeSystemProxy proxy;
    // The services are declared after the fakes they point to, so they are released before the
    // fakes are destroyed.
    const platform::ScopedService<platform::NetworkConnection> networkService{network};
    const platform::ScopedService<platform::SystemProxy> proxyService{proxy};
    TestHttpServer server;
    QObject context;
};

TEST_F(WebStatThreadTest, handOverRunsOnTheMainThreadWhileTheWorkerWaits)
{
    setAddress(server.url(QStringLiteral("/files/stats.txt")));
    auto* worker = new TWebStatThread(&context, {});
    // alive turns null once the worker has been deleted, which is how the wait below knows the run
    // is over.
    const QPointer<TWebStatThread> alive(worker);
    int calls = 0;
    bool onMainThread = false;
    int threadsInHandOver = 0;
    bool appliedBefore = false;
    worker->OnComplete = [&] {
        ++calls;
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        // Long enough for a worker that did not wait to have ended.
        QThread::msleep(100);
        threadsInHandOver = threadsOfThisProcess();
        appliedBefore = fetchedApplied();
    };

    worker->start();

    ASSERT_TRUE(runEventsUntil([&alive] { return alive.isNull(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMainThread);
    // The worker's thread was there, waiting, and has ended with the worker.
    EXPECT_EQ(threadsOfThisProcess(), threadsInHandOver - 1);
    // The settings were already applied when the callback ran, so applying comes before the
    // hand-over.
    EXPECT_TRUE(appliedBefore);
}

TEST_F(WebStatThreadTest, onlySuccessfulRunsHandOver)
{
    struct RunCase {
        const char* name;
        bool connected;
        QString path;
        bool handsOver;
        bool applies;
    };
    // A 404 neither applies nor hands over. A run without a connection hands over without applying
    // anything.
    const RunCase cases[] = {
        {"file applied", true, QStringLiteral("/files/stats.txt"), true, true},
        {"status 404", true, QStringLiteral("/status/404"), false, false},
        {"no connection", false, QStringLiteral("/files/stats.txt"), true, false},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a clean store, so an earlier case's successful apply cannot
        // satisfy this one's expectation.
        store().reset();
        network.connected = c.connected;
        setAddress(server.url(c.path));
        int calls = 0;
        const QPointer<TWebStatThread> worker(new TWebStatThread(&context, [&calls] { ++calls; }));
        worker->start();

        ASSERT_TRUE(runEventsUntil([&worker] { return worker.isNull(); }));
        EXPECT_EQ(calls, c.handsOver ? 1 : 0);
        EXPECT_EQ(fetchedApplied(), c.applies);
    }
}

TEST_F(WebStatThreadTest, twoWorkersAgainstASlowServerBothApply)
{
    server.writeFile(QStringLiteral("world.txt"), "WorldPresentPeople=1,111\r\n");
    server.writeFile(QStringLiteral("film.txt"), "ZorelPresentPeople=2,222\r\n");
    setAddress(server.url(QStringLiteral("/slow/2/world.txt,film.txt")));
    int calls = 0;
    qsizetype requestsAtFirstHandOver = 0;
    // Records how many requests the server had logged when the first callback ran.
    const auto onComplete = [&] {
        if (++calls == 1)
            requestsAtFirstHandOver = server.requests().size();
    };

    StartWebStatThread(&context, onComplete);
    StartWebStatThread(&context, onComplete);

    ASSERT_TRUE(runEventsUntil([&calls] { return calls == 2; }));
    // Both fetches had reached the server before the first hand-over, so neither worker waited for
    // the other to finish.
    EXPECT_EQ(requestsAtFirstHandOver, 2); // the second worker was already waiting too
    // Each of the two values comes from a different file, so both workers' files must have been
    // applied.
    EXPECT_EQ(store().settingValue(stats::WorldPresentPeople), QStringLiteral("1,111"));
    EXPECT_EQ(store().settingValue(stats::ZorelPresentPeople), QStringLiteral("2,222"));
}

TEST_F(WebStatThreadTest, noHandOverOnceTheContextIsGone)
{
    setAddress(server.url(QStringLiteral("/slow/1/stats.txt")));
    auto* shortLived = new QObject;
    int calls = 0;
    const QPointer<TWebStatThread> worker(new TWebStatThread(shortLived, [&calls] { ++calls; }));
    worker->start();
    // The context is destroyed while the fetch is still in progress. The file is still applied,
    // but the callback must not run.
    delete shortLived;

    ASSERT_TRUE(runEventsUntil([&worker] { return worker.isNull(); }));
    EXPECT_TRUE(fetchedApplied());
    EXPECT_EQ(calls, 0);
}

TEST_F(WebStatThreadTest, stopAllAbortsWorkersWaitingForAnAnswer)
{
    // The workers' own time limit is far longer than the wait below, so only an abort ends them in time.
    setAddress(server.url(QStringLiteral("/hang")));
    int calls = 0;
    StartWebStatThread(&context, [&calls] { ++calls; });
    StartWebStatThread(&context, [&calls] { ++calls; });
    // Waits until both workers have reached the server and so are waiting for an answer.
    ASSERT_TRUE(runEventsUntil([this] { return server.requests().size() == 2; }));

    EXPECT_TRUE(StopAllWebStatThreads(10s));

    // Gives any hand-over that might still be queued 200 ms to arrive before the call count is
    // checked.
    runEventsUntil([] { return false; }, 200ms);
    EXPECT_EQ(calls, 0);
}

TEST_F(WebStatThreadTest, stoppedWorkerHandsNothingOver)
{
    setAddress(server.url(QStringLiteral("/files/stats.txt")));
    int calls = 0;
    const QPointer<TWebStatThread> worker(new TWebStatThread(&context, [&calls] { ++calls; }));
    worker->start();
    // The main thread runs no events now, so the worker applies and then waits in its hand-over.
    ASSERT_TRUE(sleepUntil(fetchedApplied));
    // The extra 100 ms lets the worker get past applying and into its blocked hand-over.
    QThread::msleep(100);

    // Stop is called from the main thread while the worker blocks. Running events afterwards must
    // delete the worker without running its callback.
    worker->Stop();

    ASSERT_TRUE(runEventsUntil([&worker] { return worker.isNull(); }));
    EXPECT_EQ(calls, 0);
}

TEST_F(WebStatThreadTest, stopAllReleasesAWorkerBlockedInItsHandOver)
{
    setAddress(server.url(QStringLiteral("/files/stats.txt")));
    int calls = 0;
    StartWebStatThread(&context, [&calls] { ++calls; });
    // The main thread runs no events now, so the worker applies and then blocks in its hand-over.
    ASSERT_TRUE(sleepUntil(fetchedApplied));
    QThread::msleep(100);

    // The only worker here is blocked waiting for the main thread. StopAll must still end it
    // within 10 s, and no callback may run afterwards.
    EXPECT_TRUE(StopAllWebStatThreads(10s));

    runEventsUntil([] { return false; }, 200ms);
    EXPECT_EQ(calls, 0);
}

} // namespace
