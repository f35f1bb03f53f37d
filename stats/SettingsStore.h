#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace platform {
class Registry;
}

namespace stats {

enum SettingIndex : int {
    WorldPresentPeople,
    WorldPresentDate,
    WorldPresentRate,
    WorldYearlyRateDecay,
    ZorelPresentPeople,
    ZorelPresentDate,
    ZorelGrowthPerSecond,
    ScreenSaverMsg,
    UpdateMsg,
    UpdateUrl,
    WebUpdateUrl,
};
inline constexpr int SettingCount = 11;

using SettingTable = std::array<QString, SettingCount>;

struct FtpFields {
    QString FtpHost;
    QString FtpPort = QStringLiteral("21");
    QString FtpUserID;
    QString FtpDir;
    bool operator==(const FtpFields&) const = default;
};

// Everything the store holds; flags are bytes, zero meaning off.
struct SettingsData {
    SettingTable SettingDefaults;
    SettingTable SettingValues;
    std::uint8_t AutoWebUpdate = 1;
    std::uint8_t DisplayImages = 1;
    std::uint8_t AllowMsgUpdate = 1;
    FtpFields Ftp;
};

// The first failure of a save, with the text people see.
class RegistryError : public std::runtime_error {
public:
    explicit RegistryError(const QString& message)
        : std::runtime_error(message.toStdString())
    {}
};

// The host of the project's web site, in the built-in web addresses and the settings dialog's link.
inline const QString WebSiteHost = QStringLiteral("www.zorelfilm.org");

QString SettingName(int index);
QString BuiltInDefault(int index);
QString StripCommas(const QString& text);

inline const QString SettingsKeyBase = QStringLiteral("Software\\ZorelFilmScreenSaver\\");
inline const QString DefaultsKey = SettingsKeyBase + QStringLiteral("Defaults");
inline const QString ValuesKey = SettingsKeyBase + QStringLiteral("Values");
inline const QString OptionsKey = SettingsKeyBase + QStringLiteral("Options");
inline const QString FtpKey = SettingsKeyBase + QStringLiteral("Ftp");

// The process-wide settings. Every access holds the store's lock, so a background web update can replace
// entries while the main thread reads them; modify() replaces many entries as one step.
class SettingsStore final {
public:
    static SettingsStore& instance();

    SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString settingDefault(int index) const;
    QString settingValue(int index) const;
    void setSettingValue(int index, const QString& text);

    bool autoWebUpdate() const;
    bool displayImages() const;

    SettingsData snapshot() const;
    void modify(const std::function<void(SettingsData&)>& change);
    // Back to the built-in state: built-in defaults in both tables, flags on, empty FTP fields.
    void reset();

    // Loads everything; never fails: what cannot be read keeps its fall-back.
    void LoadSettings(platform::Registry& registry);
    // Writes what this run changed, and what the registry does not hold yet; a value that is the same as it
    // was loaded stays as the registry has it now, whoever wrote it meanwhile. Throws RegistryError for the
    // first key that could not be written, after everything else was.
    void SaveSettings(platform::Registry& registry) const;

private:
    // The values and the values as loaded, read together so that a load in between cannot mix them.
    std::pair<SettingsData, SettingsData> snapshotWithLoaded() const;

    mutable std::mutex m_mutex;
    SettingsData m_data;
    // As loaded (or reset): what a save compares with to tell what this run changed.
    SettingsData m_loaded;
};

} // namespace stats
