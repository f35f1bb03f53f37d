#include "platform/system/FlockMutex.h"
#include "tests/support/SaverProcess.h"

#include <QElapsedTimer>
#include <QFile>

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

TEST_F(StartupProcessTest, withoutADisplayOneLineSaysSoAndNothingIsWritten)
{
    struct Case {
        QString platform;
        QString display; // empty: not set
    };
    // The test's runtime folder holds no Wayland compositor's socket.
    const QList<Case> cases = {{QStringLiteral("xcb"), {}},
                               {QStringLiteral("xcb"), QStringLiteral(":4711")},
                               {QStringLiteral("wayland"), {}},
                               {QStringLiteral("wayland;xcb"), QStringLiteral(":4711")}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.platform + QLatin1Char(' ') + c.display).toStdString());
        saver.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), c.platform);
        saver.setEnvironment(QStringLiteral("DISPLAY"), c.display);
        saver.expectNoDisplay({QStringLiteral("/s")}, QStringLiteral("display"));
    }
}

TEST_F(StartupProcessTest, offscreenSaverRunsUntilTerminatedAndSavesItsSettings)
{
    // The offscreen platform answers for X11 without an X connection; the drift must not take it for one.
    saver.start({QStringLiteral("/s")});
    ASSERT_FALSE(saver.waitForExit(2000)) << "the saver ended by itself";
    saver.terminate();
    ASSERT_TRUE(saver.waitForExit(15000));
    EXPECT_FALSE(saver.crashed());
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_TRUE(settingsWritten());
}

// The program waits 10 s unless told a shorter wait (HostStartupTest checks both); 1 s keeps this test short.
TEST_F(StartupProcessTest, secondInstanceGivesUpSilentlyAfterItsWait)
{
    ASSERT_EQ(firstInstance.wait(0), platform::NamedMutex::WaitResult::Acquired);
    saver.setEnvironment(QStringLiteral("ZOREL_SINGLE_INSTANCE_WAIT_MS"), QStringLiteral("1000"));
    QElapsedTimer clock;
    clock.start();
    runToEnd({QStringLiteral("/s")});
    EXPECT_GE(clock.elapsed(), 950);
    EXPECT_FALSE(settingsWritten());
}

} // namespace
