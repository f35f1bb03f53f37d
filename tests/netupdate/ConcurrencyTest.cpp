/*
 * A stress test in which two threads each run WebUpdate 100 times against a local HTTP server
 * offering two stats files. Meanwhile the main thread keeps taking snapshots of the singleton
 * SettingsStore and counts any that mix values from different files. The store is reset before and
 * after, so no state leaks into other tests.
 */
#include "TestServers.h"
#include "netupdate/WebUpdate.h"
#include "platform/Service.h"
#include "platform/fakes/FakeInternet.h"
#include "stats/SettingsStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using netupdate::WebUpdate;
using stats::SettingsData;
using stats::SettingsStore;
using namespace std::chrono_literals;

namespace {

constexpr int kRunsPerThread = 100;

// Each file moves both people counts and the announcement together, so a reader that sees them
// disagree has caught a file half applied.
QByteArray statsFile(const char* people, const char* message)
{
    // Lines end in CRLF. Example: statsFile("1,111,111", "First") sets both counts to 1,111,111
    // and the message to First.
    return QByteArray("WorldPresentPeople=") + people + "\r\nZorelPresentPeople=" + people +
           "\r\nUpdateMsg=" + message + "\r\n";
}

// Any other count, including the seeded "0", maps to "Before".
QString messageFor(const QString& people)
{
    if (people == QStringLiteral("1,111,111"))
        return QStringLiteral("First");
    if (people == QStringLiteral("2,222,222"))
        return QStringLiteral("Second");
    return QStringLiteral("Before");
}

bool whole(const SettingsData& data)
{
    // Both the default and the current value of each setting must match, so an update that reached
    // only one table counts as torn.
    const QString people = data.SettingValues[stats::WorldPresentPeople];
    return data.SettingDefaults[stats::WorldPresentPeople] == people &&
           data.SettingValues[stats::ZorelPresentPeople] == people &&
           data.SettingDefaults[stats::ZorelPresentPeople] == people &&
           data.SettingValues[stats::UpdateMsg] == messageFor(people) &&
           data.SettingDefaults[stats::UpdateMsg] == messageFor(people);
}

TEST(WebUpdateConcurrency, twoRunsApplyWholeFilesWhileAReaderTakesSnapshots)
{
    platform::FakeNetworkConnection network;
    platform::FakeSystemProxy proxy;
    const platform::ScopedService<platform::NetworkConnection> networkService(network);
    const platform::ScopedService<platform::SystemProxy> proxyService(proxy);
    const TestHttpServer server;
    server.writeFile(QStringLiteral("first.txt"), statsFile("1,111,111", "First"));
    server.writeFile(QStringLiteral("second.txt"), statsFile("2,222,222", "Second"));
    SettingsStore& store = SettingsStore::instance();
    store.reset();
    // Both tables are seeded consistently, so snapshots taken before any run still pass whole().
    store.modify([&server](SettingsData& data) {
        for (auto* table : {&data.SettingDefaults, &data.SettingValues}) {
            (*table)[stats::WorldPresentPeople] = (*table)[stats::ZorelPresentPeople] = QStringLiteral("0");
            (*table)[stats::UpdateMsg] = QStringLiteral("Before");
        }
        data.SettingValues[stats::WebUpdateUrl] = server.url(QStringLiteral("/files/first.txt,second.txt"));
    });

    // Each thread decrements this once when its runs end; the loop below stops when it reaches 0.
    std::atomic<int> running = 2;
    std::atomic<int> failures = 0;
    const auto runs = [&] {
        for (int run = 0; run < kRunsPerThread; ++run) {
            if (!WebUpdate(true))
                ++failures;
        }
        --running;
    };
    std::thread first(runs);
    std::thread second(runs);
    int snapshots = 0;
    int torn = 0;
    // Caps the reader loop at 60 seconds; the joins below still wait for both threads.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (running.load() > 0 && std::chrono::steady_clock::now() < deadline) {
        if (!whole(store.snapshot()))
            ++torn;
        ++snapshots;
    }
    first.join();
    second.join();

    EXPECT_EQ(failures.load(), 0);
    // Ensures the torn check actually ran at least once.
    EXPECT_GT(snapshots, 0);
    EXPECT_EQ(torn, 0);
    const SettingsData last = store.snapshot();
    EXPECT_TRUE(whole(last));
    // At least one file must have been applied.
    EXPECT_NE(last.SettingValues[stats::UpdateMsg], QStringLiteral("Before"));
    store.reset();
}

} // namespace
