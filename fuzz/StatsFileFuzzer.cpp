// Feeds arbitrary bytes to the statistics-file reader and checks what it keeps: it never fails, what it
// stores is one line of text, and a file written from what it stored reads back the same.
#include "netupdate/StatsFile.h"
#include "stats/SettingsStore.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool isOneLine(const QString& text)
{
    return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')) && !text.contains(QChar(0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    stats::SettingsStore& store = stats::SettingsStore::instance();
    store.reset();
    // The first byte decides whether the message line may change, so both paths are explored.
    const bool allowMessage = size > 0 && (data[0] & 1) != 0;
    store.modify([allowMessage](stats::SettingsData& settings) { settings.AllowMsgUpdate = allowMessage; });

    netupdate::ApplyStatsFile(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));

    const stats::SettingsData applied = store.snapshot();
    for (int index = 0; index < stats::SettingCount; ++index) {
        require(applied.SettingDefaults[index] == applied.SettingValues[index]);
        require(isOneLine(applied.SettingValues[index]) && !applied.SettingValues[index].isEmpty());
    }
    if (!allowMessage)
        require(applied.SettingValues[stats::ScreenSaverMsg] == stats::BuiltInDefault(stats::ScreenSaverMsg));

    store.reset();
    store.modify([](stats::SettingsData& settings) { settings.AllowMsgUpdate = 1; });
    netupdate::ApplyStatsFile(netupdate::StatsFileText(applied.SettingValues));
    require(store.snapshot().SettingValues == applied.SettingValues);
    return 0;
}
