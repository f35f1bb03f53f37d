#include "platform/FlockMutex.h"
#include "platform/SettingsFile.h"
#include "stats/SettingsStore.h"
#include "tests/support/SaverProcess.h"

#include <QElapsedTimer>
#include <QFile>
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
        {QStringLiteral("/p")},
        {QStringLiteral("/p"), QStringLiteral("abc")},
        {QStringLiteral("/p:1234")},
        {QStringLiteral("/a"), QStringLiteral("1234")},
        {QStringLiteral("/A")},
        // Windows that do not exist: headless, no window exists at all.
        {QStringLiteral("/p"), QStringLiteral("0")},
        {QStringLiteral("/p"), QStringLiteral("4242")},
    };
    for (const QStringList& arguments : cases) {
        runToEnd(arguments);
        EXPECT_FALSE(settingsWritten()) << arguments.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(StartupProcessTest, configWritesEveryValueWithItsBuiltInDefault)
{
    runToEnd({QStringLiteral("/c")});
    const auto parsed = [](const QString& path) {
        QFile file(path);
        return platform::SettingsFile::parse(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    };
    const platform::SettingsFile machine = parsed(xdg.machineRegistryFile());
    const platform::SettingsFile user = parsed(xdg.userRegistryFile());
    for (int i = 0; i < stats::SettingCount; ++i) {
        const platform::SettingsFile& file = i <= stats::ZorelGrowthPerSecond ? machine : user;
        for (const QString& key : {stats::DefaultsKey, stats::ValuesKey})
            EXPECT_EQ(file.value(key, stats::SettingName(i)), stats::BuiltInDefault(i)) << i;
    }
    EXPECT_EQ(user.value(stats::OptionsKey, QStringLiteral("AutoWebUpdate")), QStringLiteral("1"));
    EXPECT_EQ(user.value(stats::FtpKey, QStringLiteral("FtpPort")), QStringLiteral("21"));
}

TEST_F(StartupProcessTest, withoutADisplayOneLineSaysSoAndNothingIsWritten)
{
    QProcessEnvironment environment = saver.process().processEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString& display : {QString(), QStringLiteral(":4711")}) {
        SCOPED_TRACE(display.toStdString());
        if (display.isEmpty())
            environment.remove(QStringLiteral("DISPLAY"));
        else
            environment.insert(QStringLiteral("DISPLAY"), display);
        saver.process().setProcessEnvironment(environment);
        saver.process().setProcessChannelMode(QProcess::SeparateChannels);
        saver.start({QStringLiteral("/s")});
        ASSERT_TRUE(saver.waitForExit(15000));
        EXPECT_FALSE(saver.crashed());
        EXPECT_EQ(saver.exitCode(), 1);
        const QString errors = QString::fromLocal8Bit(saver.process().readAllStandardError());
        EXPECT_EQ(errors.count(QLatin1Char('\n')), 1) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("display"))) << errors.toStdString();
        EXPECT_FALSE(settingsWritten());
    }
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
