/*
 * Checks how SettingsStore loads its settings from a registry and saves them back, run against
 * FakeRegistry, which records each write in order. Each setting has a default and a value. The
 * indexes up to ZorelGrowthPerSecond live under the machine root and the rest under the user root,
 * while the options and FTP fields are always under the user root. A load falls back from stored
 * value to stored default to built-in default. A save writes only what the run changed or what the
 * registry lacks, so values stored meanwhile by another process are kept.
 */
#include "stats/SettingsStore.h"
#include "platform/fakes/FakeRegistry.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using platform::FakeRegistry;
using platform::RegistryRoot;
using namespace stats;

namespace {

constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto HKCU = RegistryRoot::CurrentUser;

class SettingsStoreTest : public ::testing::Test {
protected:
    // Loads from the fixture's registry and returns a copy of what the store then holds.
    SettingsData loaded()
    {
        store.LoadSettings(registry);
        return store.snapshot();
    }

    FakeRegistry registry;
    SettingsStore store;
};

TEST_F(SettingsStoreTest, firstRun_usesBuiltInDefaultsAndSavesEveryValueUnderItsRoot)
{
    // With an empty registry, every table entry is the built-in default, the three flags are 1,
    // and the FTP fields are those of a fresh FtpFields, with port 21.
    const SettingsData data = loaded();
    for (int i = 0; i < SettingCount; ++i) {
        EXPECT_EQ(data.SettingDefaults[i], BuiltInDefault(i)) << i;
        EXPECT_EQ(data.SettingValues[i], BuiltInDefault(i)) << i;
    }
    EXPECT_EQ(data.AutoWebUpdate, 1);
    EXPECT_EQ(data.DisplayImages, 1);
    EXPECT_EQ(data.AllowMsgUpdate, 1);
    EXPECT_EQ(data.Ftp, FtpFields{});
    EXPECT_EQ(data.Ftp.FtpPort, QStringLiteral("21"));

    // The registry lacks every entry, so the save writes them all.
    store.SaveSettings(registry);
    for (int i = 0; i < SettingCount; ++i) {
        // The root follows the index: ZorelGrowthPerSecond is the last index kept under the
        // machine root.
        const RegistryRoot root = i <= ZorelGrowthPerSecond ? HKLM : HKCU;
        const RegistryRoot other = root == HKLM ? HKCU : HKLM;
        EXPECT_EQ(registry.get(root, DefaultsKey, SettingName(i)), BuiltInDefault(i)) << i;
        EXPECT_EQ(registry.get(root, ValuesKey, SettingName(i)), BuiltInDefault(i)) << i;
        // Nothing lands under the other root.
        EXPECT_FALSE(registry.has(other, ValuesKey, SettingName(i))) << i;
    }
    EXPECT_EQ(registry.get(HKCU, OptionsKey, QStringLiteral("DisplayImages")), QStringLiteral("1"));
    EXPECT_EQ(registry.get(HKCU, FtpKey, QStringLiteral("FtpPort")), QStringLiteral("21"));
    // FtpHost is written too, because a first save writes every FTP field.
    EXPECT_TRUE(registry.has(HKCU, FtpKey, QStringLiteral("FtpHost")));
    // Defaults then Values for each index in turn, then the options, then the FTP fields.
    EXPECT_EQ(registry.writeLog().first(), QStringLiteral("HKLM|%1|WorldPresentPeople").arg(DefaultsKey));
    // Log entries read root|key|name, so index 0 is written to Defaults and then to Values before
    // the next index.
    EXPECT_EQ(registry.writeLog()[1], QStringLiteral("HKLM|%1|WorldPresentPeople").arg(ValuesKey));
    EXPECT_EQ(registry.writeLog().last(), QStringLiteral("HKCU|%1|FtpDir").arg(FtpKey));
}

TEST_F(SettingsStoreTest, fallBackChain)
{
    // One stored entry for each fallback case, with the rest of the registry left empty.
    registry.set(HKLM, DefaultsKey, QStringLiteral("WorldPresentDate"), QStringLiteral("01/01/2010"));
    registry.set(HKCU, ValuesKey, QStringLiteral("UpdateMsg"), QString());
    // A user-root value for a machine-root setting, and on the next lines the reverse; neither is
    // read.
    registry.set(HKCU, ValuesKey, QStringLiteral("WorldPresentPeople"), QStringLiteral("1,000"));
    registry.set(HKLM, ValuesKey, QStringLiteral("ScreenSaverMsg"), QStringLiteral("machine-wide message"));
    const SettingsData data = loaded();

    // A stored default with no stored value: the value is the stored default.
    EXPECT_EQ(data.SettingDefaults[WorldPresentDate], QStringLiteral("01/01/2010"));
    EXPECT_EQ(data.SettingValues[WorldPresentDate], QStringLiteral("01/01/2010"));
    // An empty stored value stays empty.
    EXPECT_EQ(data.SettingValues[UpdateMsg], QString());
    // Only the value was stored, so the default still comes from the built-in table.
    EXPECT_EQ(data.SettingDefaults[UpdateMsg], BuiltInDefault(UpdateMsg));
    // A value stored under the other root is never looked at.
    EXPECT_EQ(data.SettingValues[WorldPresentPeople], BuiltInDefault(WorldPresentPeople));
    // ScreenSaverMsg is a user-root setting, so the value stored under the machine root is
    // ignored.
    EXPECT_EQ(data.SettingValues[ScreenSaverMsg], BuiltInDefault(ScreenSaverMsg));
}

TEST_F(SettingsStoreTest, optionsAreReadAndWrittenBackAsStored)
{
    registry.set(HKCU, OptionsKey, QStringLiteral("AutoWebUpdate"), QStringLiteral("0"));
    registry.set(HKCU, OptionsKey, QStringLiteral("DisplayImages"), QStringLiteral("1"));
    registry.set(HKCU, OptionsKey, QStringLiteral("AllowMsgUpdate"), QStringLiteral("0"));
    const SettingsData data = loaded();
    EXPECT_EQ(data.AutoWebUpdate, 0);
    EXPECT_EQ(data.DisplayImages, 1);
    EXPECT_EQ(data.AllowMsgUpdate, 0);

    // A fresh registry lacks everything, so the save writes the flags exactly as they were loaded.
    FakeRegistry saved;
    store.SaveSettings(saved);
    EXPECT_EQ(saved.get(HKCU, OptionsKey, QStringLiteral("AutoWebUpdate")), QStringLiteral("0"));
    EXPECT_EQ(saved.get(HKCU, OptionsKey, QStringLiteral("DisplayImages")), QStringLiteral("1"));
    EXPECT_EQ(saved.get(HKCU, OptionsKey, QStringLiteral("AllowMsgUpdate")), QStringLiteral("0"));
}

TEST_F(SettingsStoreTest, flagsKeepTheLowByteAndIgnoreWhatIsNoNumber)
{
    // 256 keeps only its low byte, giving 0; "yes" is no number, so DisplayImages keeps its
    // built-in 1; 7 fits in a byte and is kept.
    registry.set(HKCU, OptionsKey, QStringLiteral("AutoWebUpdate"), QStringLiteral("256"));
    registry.set(HKCU, OptionsKey, QStringLiteral("DisplayImages"), QStringLiteral("yes"));
    registry.set(HKCU, OptionsKey, QStringLiteral("AllowMsgUpdate"), QStringLiteral("7"));
    const SettingsData data = loaded();
    EXPECT_EQ(data.AutoWebUpdate, 0);
    EXPECT_EQ(data.DisplayImages, 1);
    EXPECT_EQ(data.AllowMsgUpdate, 7);
}

TEST_F(SettingsStoreTest, ftpKeyWithOnlyTheHost)
{
    // Only the host is stored, and the missing fields take the FtpFields defaults, so the port is
    // 21 and not empty.
    registry.set(HKCU, FtpKey, QStringLiteral("FtpHost"), QStringLiteral("ftp.example.org"));
    const FtpFields ftp = loaded().Ftp;
    EXPECT_EQ(ftp.FtpHost, QStringLiteral("ftp.example.org"));
    EXPECT_EQ(ftp.FtpPort, QStringLiteral("21"));
    EXPECT_EQ(ftp.FtpUserID, QString());
    EXPECT_EQ(ftp.FtpDir, QString());
}

TEST_F(SettingsStoreTest, readOnlyMachineRoot_userKeysAreStillSavedAndTheFirstFailureReported)
{
    registry.set(HKCU, OptionsKey, QStringLiteral("AutoWebUpdate"), QStringLiteral("0"));
    loaded();
    store.setSettingValue(ScreenSaverMsg, QStringLiteral("kept"));
    // From here on, writes under the machine root fail, and the first failure comes while opening
    // the Defaults key.
    registry.setReadOnly(HKLM);
    try {
        // The save must throw, but only after it has gone on writing under the user root.
        store.SaveSettings(registry);
        FAIL() << "the failure was not reported";
    } catch (const RegistryError& error) {
        EXPECT_STREQ(error.what(),
                     "Could not create or open \"Software\\ZorelFilmScreenSaver\\Defaults\" in registry.");
    }
    EXPECT_EQ(registry.get(HKCU, ValuesKey, QStringLiteral("ScreenSaverMsg")), QStringLiteral("kept"));
    // WebUpdateUrl is a user-root setting, so its default is written despite the earlier
    // machine-root failure.
    EXPECT_EQ(registry.get(HKCU, DefaultsKey, QStringLiteral("WebUpdateUrl")), BuiltInDefault(WebUpdateUrl));
    EXPECT_EQ(registry.get(HKCU, OptionsKey, QStringLiteral("AutoWebUpdate")), QStringLiteral("0"));
    EXPECT_TRUE(registry.has(HKCU, FtpKey, QStringLiteral("FtpDir")));
}

TEST_F(SettingsStoreTest, aSaveWritesOnlyWhatTheRunChangedAndWhatTheRegistryLacks)
{
    // What the registry holds at load time, which the store will later compare against.
    registry.set(HKCU, ValuesKey, QStringLiteral("ScreenSaverMsg"), QStringLiteral("as loaded"));
    registry.set(HKCU, ValuesKey, QStringLiteral("UpdateMsg"), QStringLiteral("as loaded"));
    registry.set(HKCU, OptionsKey, QStringLiteral("AutoWebUpdate"), QStringLiteral("1"));
    registry.set(HKCU, FtpKey, QStringLiteral("FtpHost"), QStringLiteral("ftp.loaded.org"));
    loaded();
    // What another process stores while this run goes on.
    registry.set(HKCU, ValuesKey, QStringLiteral("ScreenSaverMsg"), QStringLiteral("theirs"));
    registry.set(HKCU, OptionsKey, QStringLiteral("AutoWebUpdate"), QStringLiteral("0"));
    registry.set(HKCU, FtpKey, QStringLiteral("FtpHost"), QStringLiteral("ftp.theirs.org"));

    // A message changed and changed back, an Apply and a dialog's close that set what was loaded.
    store.setSettingValue(ScreenSaverMsg, QStringLiteral("briefly mine"));
    store.setSettingValue(ScreenSaverMsg, QStringLiteral("as loaded"));
    // modify sets the flag and the host back to what was loaded, which is again no change, while
    // UpdateMsg really does change.
    store.modify([](SettingsData& data) {
        data.AutoWebUpdate = 1;
        data.Ftp.FtpHost = QStringLiteral("ftp.loaded.org");
        data.SettingValues[UpdateMsg] = QStringLiteral("mine");
    });
    store.SaveSettings(registry);

    // The other process's values survive, and only UpdateMsg carries this run's change.
    EXPECT_EQ(registry.get(HKCU, ValuesKey, QStringLiteral("ScreenSaverMsg")), QStringLiteral("theirs"));
    EXPECT_EQ(registry.get(HKCU, OptionsKey, QStringLiteral("AutoWebUpdate")), QStringLiteral("0"));
    EXPECT_EQ(registry.get(HKCU, FtpKey, QStringLiteral("FtpHost")), QStringLiteral("ftp.theirs.org"));
    EXPECT_EQ(registry.get(HKCU, ValuesKey, QStringLiteral("UpdateMsg")), QStringLiteral("mine"));
    // What the registry did not hold yet is written as the first run writes it.
    EXPECT_EQ(registry.get(HKLM, ValuesKey, QStringLiteral("WorldPresentPeople")),
              BuiltInDefault(WorldPresentPeople));
    EXPECT_EQ(registry.get(HKCU, FtpKey, QStringLiteral("FtpPort")), QStringLiteral("21"));
    // The unchanged message is not even rewritten with the same text.
    EXPECT_FALSE(registry.writeLog().contains(QStringLiteral("HKCU|%1|ScreenSaverMsg").arg(ValuesKey)));
}

TEST(StripCommasTest, removesEveryCommaAndKeepsTheRest)
{
    // Every comma goes, and all other characters, spaces included, stay in order; an empty string
    // stays empty.
    EXPECT_EQ(StripCommas(QStringLiteral("3,397,912,668")), QStringLiteral("3397912668"));
    EXPECT_EQ(StripCommas(QString()), QString());
    EXPECT_EQ(StripCommas(QStringLiteral(",a,,b ,")), QStringLiteral("ab "));
}

} // namespace
