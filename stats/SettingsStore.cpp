/*
 * Keeps the program's settings in memory behind one mutex and moves them to and from the registry.
 * Each setting sits in two tables, defaults and values, indexed by SettingIndex; kNames and
 * kBuiltInDefaults follow that order and RegistryRootFor uses it to choose the root. LoadSettings
 * builds a fresh SettingsData without the lock and swaps it in with a copy kept as m_loaded;
 * SaveSettings compares the current data with that copy through SaveRun, so unchanged values do
 * not overwrite the registry. Every text that enters or leaves the store is deep-copied by
 * detached.
 */
#include "SettingsStore.h"

#include "platform/settings/Registry.h"

#include <QList>

#include <optional>

namespace stats {

using platform::Registry;
using platform::RegistryKey;
using platform::RegistryRoot;

namespace {

// Ordered as SettingIndex; SettingName reads it with at(), so an index out of range throws
// std::out_of_range.
const std::array<QString, SettingCount> kNames = {
    QStringLiteral("WorldPresentPeople"),
    QStringLiteral("WorldPresentDate"),
    QStringLiteral("WorldPresentRate"),
    QStringLiteral("WorldYearlyRateDecay"),
    QStringLiteral("ZorelPresentPeople"),
    QStringLiteral("ZorelPresentDate"),
    QStringLiteral("ZorelGrowthPerSecond"),
    QStringLiteral("ScreenSaverMsg"),
    QStringLiteral("UpdateMsg"),
    QStringLiteral("UpdateUrl"),
    QStringLiteral("WebUpdateUrl"),
};

// Parallel to kNames; the figures keep their thousands commas, which StripCommas can remove before
// parsing.
const std::array<QString, SettingCount> kBuiltInDefaults = {
    QStringLiteral("6,000,017,614"),
    QStringLiteral("10/12/1999"),
    QStringLiteral("1.28674165457186"),
    QStringLiteral("-0.00782195489561269"),
    QStringLiteral("3,397,912,668"),
    QStringLiteral("04/01/2000"),
    QStringLiteral("25.00"),
    QStringLiteral("Visit us on the Internet at ") + WebSiteHost,
    QStringLiteral("The estimates are based on 1999 reported data.  Be sure to check out our Web site!"),
    QStringLiteral("http://") + WebSiteHost,
    QStringLiteral("http://") + WebSiteHost + QStringLiteral("/webstats.txt"),
};

const QString kAutoWebUpdate = QStringLiteral("AutoWebUpdate");
const QString kDisplayImages = QStringLiteral("DisplayImages");
const QString kAllowMsgUpdate = QStringLiteral("AllowMsgUpdate");

// The values of the Ftp key, in the order they are read and written.
const std::array<std::pair<QString, QString FtpFields::*>, 4> kFtpValues = {{
    {QStringLiteral("FtpHost"), &FtpFields::FtpHost},
    {QStringLiteral("FtpPort"), &FtpFields::FtpPort},
    {QStringLiteral("FtpUserID"), &FtpFields::FtpUserID},
    {QStringLiteral("FtpDir"), &FtpFields::FtpDir},
}};

RegistryRoot RegistryRootFor(int index)
{
    // Relies on the enum order: the seven indices up to ZorelGrowthPerSecond go under
    // LocalMachine, the four from ScreenSaverMsg on under CurrentUser.
    return index <= ZorelGrowthPerSecond ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
}

QString ReadSetting(Registry& registry, const QString& keyPath, int index, const QString& fallBack)
{
    // Opened without creating; a missing key or value yields fallBack, so LoadSettings chains
    // value, then default, then built-in.
    const auto key = registry.openKey(RegistryRootFor(index), keyPath, false);
    if (!key || !key->hasValue(kNames[index]))
        return fallBack;
    return key->readString(kNames[index]);
}

QString couldNotOpen(const QString& keyPath)
{
    return QStringLiteral("Could not create or open \"%1\" in registry.").arg(keyPath);
}

// Each flag keeps the low eight bits of a whole decimal number; anything else leaves the flag as it was.
void readFlag(const RegistryKey& key, const QString& name, std::uint8_t& flag)
{
    if (!key.hasValue(name))
        return;
    bool ok = false;
    // Example: "300" keeps 300 & 0xFF = 44, "-1" keeps 255, while "abc" or "1.5" fail toLongLong
    // and leave the flag.
    const qlonglong number = key.readString(name).trimmed().toLongLong(&ok, 10);
    if (ok)
        flag = static_cast<std::uint8_t>(number & 0xFF);
}

void readField(const RegistryKey& key, const QString& name, QString& field)
{
    if (key.hasValue(name))
        field = key.readString(name);
}

void LoadOptions(Registry& registry, SettingsData& data)
{
    const auto key = registry.openKey(RegistryRoot::CurrentUser, OptionsKey, false);
    // A missing Options key leaves the flags at SettingsData's initial 1.
    if (!key)
        return;
    readFlag(*key, kAutoWebUpdate, data.AutoWebUpdate);
    readFlag(*key, kDisplayImages, data.DisplayImages);
    readFlag(*key, kAllowMsgUpdate, data.AllowMsgUpdate);
}

void LoadFtpSettings(Registry& registry, FtpFields& ftp)
{
    const auto key = registry.openKey(RegistryRoot::CurrentUser, FtpKey, false);
    if (!key)
        return;
    // Each pair binds a value name to an FtpFields member pointer, so load and save walk one
    // table.
    for (const auto& [name, field] : kFtpValues)
        readField(*key, name, ftp.*field);
}

// One value to save: its text now and as it was loaded.
struct SavedValue {
    QString name;
    QString text;
    QString loaded;
};

// Collects the first failure of a save while the save goes on with everything else. A value this run did
// not change is written only where the registry does not hold it yet, so what another process or a person
// stored meanwhile stays.
class SaveRun {
public:
    explicit SaveRun(Registry& registry)
        : m_registry(registry)
    {}

    void WriteSetting(const QString& keyPath, int index, const QString& text, const QString& loaded)
    {
        // Opened with creation allowed; a key that cannot be opened or a value that cannot be
        // written records keyPath, and the save carries on.
        const auto key = m_registry.openKey(RegistryRootFor(index), keyPath, true);
        if (!key || !write(*key, {kNames[index], text, loaded}))
            fail(keyPath);
    }

    // Options and FTP fields: a key that cannot be opened is skipped without a message.
    void writeValues(const QString& keyPath, const QList<SavedValue>& values)
    {
        const auto key = m_registry.openKey(RegistryRoot::CurrentUser, keyPath, true);
        if (!key)
            return;
        for (const SavedValue& value : values)
            write(*key, value);
    }

    // A root that cannot be written says so itself, naming the file and why.
    void flush(RegistryRoot root) { m_registry.flush(root); }

    const std::optional<QString>& firstError() const { return m_firstError; }

private:
    static bool write(RegistryKey& key, const SavedValue& value)
    {
        // Example: a value loaded as "A" and still "A" here goes through writeStringIfAbsent, so a
        // "B" stored by someone else meanwhile stays "B".
        if (value.text != value.loaded)
            return key.writeString(value.name, value.text);
        return key.writeStringIfAbsent(value.name, value.text);
    }

    void fail(const QString& keyPath)
    {
        // Later failures are dropped, so the message names only the first key.
        if (!m_firstError)
            m_firstError = couldNotOpen(keyPath);
    }

    Registry& m_registry;
    std::optional<QString> m_firstError;
};

// Qt's implicit sharing counts references inside Qt's own library, where ThreadSanitizer cannot see them; a
// store that never shares a text buffer with another thread has nothing for it to misread.
QString detached(const QString& text)
{
    // Building from the raw characters gives a new buffer, shared with no other QString.
    return QString(text.constData(), text.size());
}

SettingTable detached(const SettingTable& table)
{
    SettingTable copy;
    for (int i = 0; i < SettingCount; ++i)
        copy[i] = detached(table[i]);
    return copy;
}

SettingsData detached(const SettingsData& data)
{
    // The initializer must follow SettingsData's member order; the flags are plain bytes and need
    // no detaching.
    SettingsData copy = {detached(data.SettingDefaults),
                         detached(data.SettingValues),
                         data.AutoWebUpdate,
                         data.DisplayImages,
                         data.AllowMsgUpdate,
                         {detached(data.Ftp.FtpHost), detached(data.Ftp.FtpPort),
                          detached(data.Ftp.FtpUserID), detached(data.Ftp.FtpDir)}};
    return copy;
}

QString flagText(std::uint8_t flag)
{
    return QString::number(flag);
}

} // namespace

QString SettingName(int index)
{
    return kNames.at(index);
}

QString BuiltInDefault(int index)
{
    return kBuiltInDefaults.at(index);
}

QString StripCommas(const QString& text)
{
    QString stripped = text;
    stripped.remove(QLatin1Char(','));
    return stripped;
}

SettingsStore& SettingsStore::instance()
{
    // A function-local static, built once on first call; C++ makes that first construction
    // thread-safe.
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore()
{
    // Starting from the built-in state lets reads before any load return usable texts, and
    // m_loaded equals m_data, so a save then writes only what is absent.
    reset();
}

QString SettingsStore::settingDefault(int index) const
{
    std::lock_guard lock(m_mutex);
    return detached(m_data.SettingDefaults.at(index));
}

QString SettingsStore::settingValue(int index) const
{
    std::lock_guard lock(m_mutex);
    return detached(m_data.SettingValues.at(index));
}

void SettingsStore::setSettingValue(int index, const QString& text)
{
    // Copied before locking to keep the locked part short; the swap hands the old text to copy,
    // which is freed only after the lock is released.
    QString copy = detached(text);
    std::lock_guard lock(m_mutex);
    m_data.SettingValues.at(index).swap(copy);
}

bool SettingsStore::autoWebUpdate() const
{
    std::lock_guard lock(m_mutex);
    return m_data.AutoWebUpdate != 0;
}

bool SettingsStore::displayImages() const
{
    std::lock_guard lock(m_mutex);
    return m_data.DisplayImages != 0;
}

SettingsData SettingsStore::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return detached(m_data);
}

void SettingsStore::modify(const std::function<void(SettingsData&)>& change)
{
    std::lock_guard lock(m_mutex);
    // The callback runs under the lock, so it must not call back into the store: locking a
    // std::mutex twice from one thread is undefined. Texts it stored are deep-copied afterwards.
    change(m_data);
    m_data = detached(m_data);
}

void SettingsStore::reset()
{
    SettingsData data;
    data.SettingDefaults = detached(kBuiltInDefaults);
    data.SettingValues = detached(kBuiltInDefaults);
    std::lock_guard lock(m_mutex);
    m_loaded = detached(data);
    m_data = std::move(data);
}

void SettingsStore::LoadSettings(Registry& registry)
{
    SettingsData data;
    // All registry reads happen before locking, so readers never wait on the registry; a value
    // missing from Values falls back to the default just read.
    for (int index = 0; index < SettingCount; ++index) {
        data.SettingDefaults[index] = ReadSetting(registry, DefaultsKey, index, kBuiltInDefaults[index]);
        data.SettingValues[index] = ReadSetting(registry, ValuesKey, index, data.SettingDefaults[index]);
    }
    LoadOptions(registry, data);
    LoadFtpSettings(registry, data.Ftp);
    data = detached(data);
    std::lock_guard lock(m_mutex);
    // Two separate deep copies, so m_data and m_loaded never share a buffer.
    m_loaded = detached(data);
    m_data = std::move(data);
}

void SettingsStore::SaveSettings(Registry& registry) const
{
    // Both copies are taken under one lock; the save then runs without it.
    const auto [data, loaded] = snapshotWithLoaded();
    SaveRun run(registry);
    for (int index = 0; index < SettingCount; ++index) {
        run.WriteSetting(DefaultsKey, index, data.SettingDefaults[index], loaded.SettingDefaults[index]);
        run.WriteSetting(ValuesKey, index, data.SettingValues[index], loaded.SettingValues[index]);
    }
    // Flags are compared as decimal text, so one changed from 1 to 0 is written, and an unchanged
    // one only where the registry lacks it.
    run.writeValues(OptionsKey,
                    {{kAutoWebUpdate, flagText(data.AutoWebUpdate), flagText(loaded.AutoWebUpdate)},
                     {kDisplayImages, flagText(data.DisplayImages), flagText(loaded.DisplayImages)},
                     {kAllowMsgUpdate, flagText(data.AllowMsgUpdate), flagText(loaded.AllowMsgUpdate)}});
    QList<SavedValue> ftpValues;
    for (const auto& [name, field] : kFtpValues)
        ftpValues.append({name, data.Ftp.*field, loaded.Ftp.*field});
    run.writeValues(FtpKey, ftpValues);
    // Both roots are flushed even after a failed key, and the first error is thrown only once
    // every write and flush has run.
    run.flush(RegistryRoot::LocalMachine);
    run.flush(RegistryRoot::CurrentUser);
    if (run.firstError())
        throw RegistryError(*run.firstError());
}

std::pair<SettingsData, SettingsData> SettingsStore::snapshotWithLoaded() const
{
    std::lock_guard lock(m_mutex);
    return {detached(m_data), detached(m_loaded)};
}

} // namespace stats
