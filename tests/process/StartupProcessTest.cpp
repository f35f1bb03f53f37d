#include "platform/FlockMutex.h"
#include "stats/SettingsStore.h"
#include "tests/support/SaverProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class StartupProcessTest : public ::testing::Test {
protected:
    void runToEnd(const QStringList& arguments)
    {
        saver.start(arguments);
        ASSERT_TRUE(saver.waitForExit(15000)) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(saver.crashed());
        EXPECT_EQ(saver.exitCode(), 0);
    }

    bool settingsWritten() const
    {
        return QFile::exists(xdg.userRegistryFile()) || QFile::exists(xdg.machineRegistryFile());
    }

    TemporaryXdg xdg;
    SaverProcess saver{xdg};
    // Holds the lock the program takes, as a first instance would.
    platform::FlockMutex firstInstance{platform::FlockMutex::lockFilePathFor(
        QStringLiteral("VOVerovScreenSaver") + QFileInfo(SaverProcess::program()).completeBaseName())};
};

TEST_F(StartupProcessTest, endingDuringStartUpWritesNoSettings)
{
    const QList<QStringList> cases = {
        {QStringLiteral("/p")},      {QStringLiteral("/p"), QStringLiteral("abc")},
        {QStringLiteral("/p:1234")}, {QStringLiteral("/a"), QStringLiteral("1234")},
        {QStringLiteral("/A")},
    };
    for (const QStringList& arguments : cases) {
        runToEnd(arguments);
        EXPECT_FALSE(settingsWritten()) << arguments.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(StartupProcessTest, configWritesEveryValueWithItsBuiltInDefault)
{
    runToEnd({QStringLiteral("/c")});
    QSettings machine(xdg.machineRegistryFile(), QSettings::IniFormat);
    QSettings user(xdg.userRegistryFile(), QSettings::IniFormat);
    for (int i = 0; i < stats::SettingCount; ++i) {
        QSettings& file = i <= stats::ZorelGrowthPerSecond ? machine : user;
        for (const char* key : {"Defaults", "Values"}) {
            const QString path = QStringLiteral("Software/ZorelFilmScreenSaver/%1/%2")
                                     .arg(QLatin1String(key), stats::SettingName(i));
            EXPECT_EQ(file.value(path).toString(), stats::BuiltInDefault(i)) << path.toStdString();
        }
    }
    EXPECT_EQ(user.value(QStringLiteral("Software/ZorelFilmScreenSaver/Options/AutoWebUpdate")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(user.value(QStringLiteral("Software/ZorelFilmScreenSaver/Ftp/FtpPort")).toString(),
              QStringLiteral("21"));
}

TEST_F(StartupProcessTest, secondInstanceWaitsForTheFirstThenRuns)
{
    ASSERT_EQ(firstInstance.wait(0), platform::NamedMutex::WaitResult::Acquired);
    saver.start({QStringLiteral("/c")});
    QThread::msleep(1500);
    EXPECT_TRUE(saver.running());
    EXPECT_FALSE(settingsWritten());
    firstInstance.release();
    ASSERT_TRUE(saver.waitForExit(8000));
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_TRUE(settingsWritten());
}

TEST_F(StartupProcessTest, secondInstanceGivesUpSilentlyAfterTenSeconds)
{
    ASSERT_EQ(firstInstance.wait(0), platform::NamedMutex::WaitResult::Acquired);
    QElapsedTimer clock;
    clock.start();
    runToEnd({QStringLiteral("/s")});
    EXPECT_GE(clock.elapsed(), 9500);
    EXPECT_FALSE(settingsWritten());
}

} // namespace
