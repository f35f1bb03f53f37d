/*
 * Runs two writers and two readers on one SettingsStore at the same time, checking that modify and
 * snapshot each act on the whole tables at once, so a reader never sees two writers' texts mixed.
 */
#include "stats/SettingsStore.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace stats;

namespace {

// Writers replace every entry of both tables with one generation's text, as a statistics file does; readers
// must never see two generations in one snapshot.
TEST(SettingsStoreThreadTest, manyEntryReplacementsAreSeenWhole)
{
    SettingsStore store;
    // Set by any reader that sees a mixed snapshot; it is atomic because both reader threads may
    // write it.
    std::atomic<bool> torn{false};
    constexpr int kRounds = 2000;

    const auto writer = [&store](int id) {
        for (int round = 0; round < kRounds; ++round) {
            const QString text = QStringLiteral("w%1-%2").arg(id).arg(round);
            store.modify([&text](SettingsData& data) {
                data.SettingDefaults.fill(text);
                data.SettingValues.fill(text);
            });
        }
    };
    const auto reader = [&store, &torn] {
        for (int round = 0; round < kRounds; ++round) {
            const SettingsData data = store.snapshot();
            for (int i = 0; i < SettingCount; ++i) {
                // Comparing the defaults with value 0 as well makes both tables belong to one
                // generation.
                if (data.SettingValues[i] != data.SettingValues[0] ||
                    data.SettingDefaults[i] != data.SettingValues[0])
                    torn = true;
            }
            // A single read must never be empty, because every entry held "start" before the
            // threads began and the writers never write empty text.
            if (store.settingValue(round % SettingCount).isEmpty())
                torn = true;
        }
    };

    // Filled before any thread starts, so no reader sees the empty tables of a fresh store.
    store.modify([](SettingsData& data) {
        data.SettingDefaults.fill(QStringLiteral("start"));
        data.SettingValues.fill(QStringLiteral("start"));
    });
    std::vector<std::thread> threads;
    threads.emplace_back(writer, 1);
    threads.emplace_back(writer, 2);
    threads.emplace_back(reader);
    threads.emplace_back(reader);
    for (auto& thread : threads)
        thread.join();

    EXPECT_FALSE(torn);
    const QString last = store.settingValue(0);
    // Whichever writer finished last, its final round is what remains.
    EXPECT_TRUE(last == QStringLiteral("w1-%1").arg(kRounds - 1) ||
                last == QStringLiteral("w2-%1").arg(kRounds - 1));
}

} // namespace
