#include "netupdate/StatsFile.h"
#include "stats/SettingsStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

using netupdate::ApplyStatsFile;
using netupdate::StatsFileText;
using stats::SettingCount;
using stats::SettingsStore;
using stats::SettingTable;

namespace {

const SettingTable kFileTexts = {
    QStringLiteral("7,100,000,000"),
    QStringLiteral("01/01/2024"),
    QStringLiteral("0.91"),
    QStringLiteral("-0.012"),
    QStringLiteral("4,000,000,000"),
    QStringLiteral("02/02/2024"),
    QStringLiteral("31.50"),
    QStringLiteral("Grüße from the new message"),
    QStringLiteral("A new announcement"),
    QStringLiteral("http://new.example/"),
    QStringLiteral("http://new.example/webstats.txt"),
};

QByteArray lines(const QList<QByteArray>& list, const QByteArray& ending)
{
    return list.join(ending) + ending;
}

QList<QByteArray> fileLines(const QList<int>& order)
{
    QList<QByteArray> list;
    for (int index : order)
        list.append((stats::SettingName(index) + QLatin1Char('=') + kFileTexts[index]).toUtf8());
    return list;
}

const QList<int> kForward = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const QList<int> kShuffled = {10, 3, 7, 0, 9, 1, 5, 8, 2, 6, 4};

class StatsFileTest : public ::testing::Test {
protected:
    void SetUp() override { store().reset(); }
    void TearDown() override { store().reset(); }
    static SettingsStore& store() { return SettingsStore::instance(); }
};

struct Layout {
    const char* name;
    QByteArray content;
};

TEST_F(StatsFileTest, everyLayoutIsReadLikeTheWritersOwnOutput)
{
    QList<QByteArray> withStrangers = fileLines(kShuffled);
    withStrangers.insert(2, "SomethingElse=1");
    withStrangers.insert(5, "a line without an equals sign");
    withStrangers.insert(7, "");
    const Layout layouts[] = {
        {"writer", StatsFileText(kFileTexts)},
        {"any order", lines(fileLines(kShuffled), "\r\n")},
        {"LF only", lines(fileLines(kForward), "\n")},
        {"CR only", lines(fileLines(kShuffled), "\r")},
        {"other names and lines, no final line end", withStrangers.join("\r\n")},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        store().reset();
        ApplyStatsFile(layout.content);
        const stats::SettingsData data = store().snapshot();
        EXPECT_EQ(data.SettingDefaults, kFileTexts);
        EXPECT_EQ(data.SettingValues, kFileTexts);
    }
}

struct LineCase {
    const char* name;
    QByteArray content;
    int index;
    std::optional<QString> expected; // nothing: the setting keeps its built-in default
};

TEST_F(StatsFileTest, namesMatchInAnyCaseUntrimmedAndTheFirstLineWins)
{
    const LineCase cases[] = {
        {"lower-case name", "worldpresentpeople=1,234\r\n", 0, QStringLiteral("1,234")},
        {"mixed-case name", "WORLDPRESENTpeople=5\r\n", 0, QStringLiteral("5")},
        {"space before the equals sign", "WorldPresentPeople =1\r\n", 0, std::nullopt},
        {"space before the name", " WorldPresentPeople=1\r\n", 0, std::nullopt},
        {"spaces around the value kept", "UpdateMsg=  two  \r\n", 8, QStringLiteral("  two  ")},
        {"equals signs inside the value", "UpdateUrl=http://x/?a=1&b=2\r\n", 9,
         QStringLiteral("http://x/?a=1&b=2")},
        {"empty value", "UpdateMsg=\r\n", 8, std::nullopt},
        {"empty value before a later value", "UpdateMsg=\r\nUpdateMsg=Later\r\n", 8, std::nullopt},
        {"first of two values", "UpdateMsg=First\r\nUpdateMsg=Second\r\n", 8, QStringLiteral("First")},
        {"byte-order mark spoils the first name", "\xEF\xBB\xBFWorldPresentPeople=1\r\n", 0, std::nullopt},
        {"byte-order mark spares later lines", "\xEF\xBB\xBFWorldPresentPeople=1\r\nZorelPresentPeople=2", 4,
         QStringLiteral("2")},
        {"NUL ends the content", QByteArrayLiteral("WorldPresentPeople=1\0\r\nZorelPresentPeople=2\r\n"), 4,
         std::nullopt},
        {"NUL ends a value", QByteArrayLiteral("UpdateMsg=ab\0cd\r\n"), 8, QStringLiteral("ab")},
        {"CR CR leaves an empty line between", "UpdateMsg=a\r\rZorelPresentDate=x", 5, QStringLiteral("x")},
        {"value of the wrong form stored", "WorldPresentDate=tomorrow\r\n", 1, QStringLiteral("tomorrow")},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        store().reset();
        ApplyStatsFile(c.content);
        const QString expected = c.expected.value_or(stats::BuiltInDefault(c.index));
        EXPECT_EQ(store().settingDefault(c.index), expected);
        EXPECT_EQ(store().settingValue(c.index), expected);
    }
}

TEST_F(StatsFileTest, messageLineChangesOnlyWhileAllowMsgUpdateIsOn)
{
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        store().reset();
        store().modify([allowed](stats::SettingsData& data) { data.AllowMsgUpdate = allowed ? 1 : 0; });
        ApplyStatsFile(StatsFileText(kFileTexts));
        const stats::SettingsData data = store().snapshot();
        for (int index = 0; index < SettingCount; ++index) {
            const bool gated = index == stats::ScreenSaverMsg && !allowed;
            const QString expected = gated ? stats::BuiltInDefault(index) : kFileTexts[index];
            EXPECT_EQ(data.SettingDefaults[index], expected) << index;
            EXPECT_EQ(data.SettingValues[index], expected) << index;
        }
    }
}

TEST_F(StatsFileTest, onlyTheNamedSettingsChange)
{
    store().modify([](stats::SettingsData& data) {
        data.AutoWebUpdate = 0;
        data.DisplayImages = 1;
        data.AllowMsgUpdate = 1;
        data.Ftp.FtpHost = QStringLiteral("ftp.example");
        data.SettingValues[stats::UpdateMsg] = QStringLiteral("edited, not applied");
    });
    const stats::SettingsData before = store().snapshot();

    ApplyStatsFile("AutoWebUpdate=1\r\nDisplayImages=0\r\nFtpHost=elsewhere\r\nFtpPort=2121\r\n"
                   "ZorelPresentPeople=9,999\r\n");

    const stats::SettingsData after = store().snapshot();
    EXPECT_EQ(after.AutoWebUpdate, before.AutoWebUpdate);
    EXPECT_EQ(after.DisplayImages, before.DisplayImages);
    EXPECT_EQ(after.AllowMsgUpdate, before.AllowMsgUpdate);
    EXPECT_EQ(after.Ftp, before.Ftp);
    SettingTable expected = before.SettingValues;
    expected[stats::ZorelPresentPeople] = QStringLiteral("9,999");
    EXPECT_EQ(after.SettingValues, expected);
    expected = before.SettingDefaults;
    expected[stats::ZorelPresentPeople] = QStringLiteral("9,999");
    EXPECT_EQ(after.SettingDefaults, expected);
}

TEST_F(StatsFileTest, contentWithoutAnyNameChangesNothing)
{
    const stats::SettingsData before = store().snapshot();
    for (const QByteArray& content : {QByteArray(), QByteArray("<html><body>A=B</body></html>\r\n")}) {
        ApplyStatsFile(content);
        EXPECT_EQ(store().snapshot().SettingDefaults, before.SettingDefaults);
        EXPECT_EQ(store().snapshot().SettingValues, before.SettingValues);
    }
}

TEST_F(StatsFileTest, writerGivesElevenCrLfLinesInSettingOrder)
{
    SettingTable defaults;
    for (int index = 0; index < SettingCount; ++index)
        defaults[index] = stats::BuiltInDefault(index);

    const QByteArray text = StatsFileText(defaults);

    EXPECT_TRUE(text.startsWith("WorldPresentPeople=6,000,017,614\r\nWorldPresentDate=10/12/1999\r\n"));
    const QList<QByteArray> parts = text.split('\n');
    ASSERT_EQ(parts.size(), SettingCount + 1);
    EXPECT_TRUE(parts.last().isEmpty());
    for (int index = 0; index < SettingCount; ++index) {
        EXPECT_TRUE(parts[index].endsWith('\r')) << index;
        EXPECT_EQ(parts[index].count('\r'), 1) << index;
        EXPECT_EQ(QString::fromUtf8(parts[index].chopped(1)),
                  stats::SettingName(index) + QLatin1Char('=') + stats::BuiltInDefault(index));
    }
}

struct EncodingCase {
    const char* name;
    QByteArray value;
    QString expected;
};

TEST_F(StatsFileTest, utf8IsReadAsUtf8AndAnythingElseAsTheWindowsWesternCodePage)
{
    const EncodingCase cases[] = {
        {"UTF-8",
         "Gr\xC3\xB6\xC3\x9F"
         "e \xC2\xBD \xE2\x82\xAC \xF0\x9F\x98\x80",
         QStringLiteral("Größe ½ € \U0001F600")},
        {"Windows-1252", "Caf\xE9", QStringLiteral("Café")},
        {"Windows-1252 punctuation", "\x80 \x93quoted\x94 \x85 \x99", QStringLiteral("€ “quoted” … ™")},
        {"bytes Windows leaves undefined", "\x81\x8D\x8F\x90\x9D",
         QStringLiteral("\u0081\u008D\u008F\u0090\u009D")},
        {"UTF-8 cut in the middle of a character", "Gr\xC3", QStringLiteral("GrÃ")},
        {"an encoded surrogate is no UTF-8", "\xED\xA0\x80", QStringLiteral("í\u00A0€")},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        store().reset();
        ApplyStatsFile("WorldPresentPeople=1\r\nUpdateMsg=" + c.value + "\r\n");
        EXPECT_EQ(store().settingValue(stats::UpdateMsg), c.expected);
        EXPECT_EQ(store().settingValue(stats::WorldPresentPeople), QStringLiteral("1"));
    }
}

TEST_F(StatsFileTest, writerWritesUtf8ThatReadsBackTheSame)
{
    SettingTable texts = kFileTexts;
    texts[stats::UpdateMsg] = QStringLiteral("Größe ½ \U0001F600");
    const QByteArray text = StatsFileText(texts);
    EXPECT_TRUE(text.contains("UpdateMsg=Gr\xC3\xB6\xC3\x9F"
                              "e \xC2\xBD \xF0\x9F\x98\x80\r\n"));
    ApplyStatsFile(text);
    EXPECT_EQ(store().settingValue(stats::UpdateMsg), texts[stats::UpdateMsg]);
}

} // namespace
