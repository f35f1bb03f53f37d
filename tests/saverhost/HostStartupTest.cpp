/*
 * Drives HostStartup, the shutdown-step stack and the TCustomMMScreenSaver component with every
 * platform service replaced by a fake. The startup tests check which modes wait on the
 * single-instance mutex and for how long, and which modes end early, reading the EndNowRequest
 * that carries the exit code and the message. Each fixture clears hostState in SetUp so no mode
 * leaks between tests. HostStartupTest also runs the shutdown steps in TearDown, so a held mutex
 * or a hidden taskbar from one test is undone before the next.
 */
#include "platform/Service.h"
#include "platform/fakes/FakeNamedMutex.h"
#include "platform/fakes/FakeSystem.h"
#include "saverhost/CustomMMScreenSaver.h"
#include "saverhost/HostProcess.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace saverhost;
using platform::NamedMutex;

namespace {

class HostStartupTest : public ::testing::Test {
protected:
    void SetUp() override { hostState() = HostState{}; }
    // Runs the steps that HostStartup registered and the test did not already run; after a saver
    // start this releases the mutex and shows the taskbar again, as the first test checks.
    void TearDown() override { RunShutdownSteps(); }

    // Runs HostStartup; true when it ended the process.
    bool startupEnds(const QStringList& arguments)
    {
        // Ending goes through an EndNowRequest exception, which is kept in lastEnd so tests can
        // check its exit code and message.
        try {
            ComputeVersionFlags();
            HostStartup(arguments);
            return false;
        } catch (const EndNowRequest& end) {
            lastEnd = end;
            return true;
        }
    }

    platform::FakeSystemInfo system;
    platform::FakeApplication application;
    platform::FakePasswordLibrary passwords;
    platform::FakeNamedMutexFactory mutexes;
    platform::FakeDisplayServer display;
    EndNowRequest lastEnd;
    // Declared after the fakes, so each fake is built before its service is installed and outlives
    // that service when the fixture is destroyed.
    platform::ScopedService<platform::SystemInfo> useSystem{system};
    platform::ScopedService<platform::Application> useApplication{application};
    platform::ScopedService<platform::PasswordLibrary> usePasswords{passwords};
    platform::ScopedService<platform::NamedMutexFactory> useMutexes{mutexes};
    platform::ScopedService<platform::DisplayServer> useDisplay{display};
};

TEST_F(HostStartupTest, saverTakesTheMutexNamedAfterTheExecutable)
{
    EXPECT_FALSE(startupEnds({QStringLiteral("/s")}));
    EXPECT_EQ(hostState().saverMode(), SaverMode::Saver);
    // The executable's name gives 'Zorel.Film' after the fixed prefix, and the default wait is
    // 10000 ms.
    EXPECT_EQ(mutexes.opened, QStringList{QStringLiteral("VOVerovScreenSaverZorel.Film")});
    EXPECT_EQ(mutexes.waits, QList<int>{10000});
    EXPECT_EQ(application.taskbarVisibility, QList<bool>{false});

    RunShutdownSteps();
    EXPECT_EQ(mutexes.releases, 1);
    EXPECT_EQ(application.taskbarVisibility, (QList<bool>{false, true}));
}

TEST_F(HostStartupTest, everyModeButPasswordChangeWaitsForTheMutex)
{
    // Window 5 exists, so '/p 5' passes the handle check and reaches the mutex like the other
    // modes.
    display.windows = {5};
    for (const QStringList& arguments : {QStringList{},
                                         {QStringLiteral("/c")},
                                         {QStringLiteral("/w")},
                                         {QStringLiteral("/p"), QStringLiteral("5")}}) {
        mutexes.waits.clear();
        EXPECT_FALSE(startupEnds(arguments));
        EXPECT_EQ(mutexes.waits.size(), 1);
        RunShutdownSteps();
    }
}

TEST_F(HostStartupTest, theWaitForTheMutexCanOnlyBeShortenedByItsEnvironmentVariable)
{
    const QByteArray name("ZOREL_SINGLE_INSTANCE_WAIT_MS");
    // Only an integer from 0 to 10000 takes effect. Larger, negative, empty, fractional, worded or
    // overflowing values all leave the 10000 ms default, so '60000' cannot lengthen the wait.
    const std::pair<const char*, int> cases[] = {
        {"1500", 1500}, {"0", 0},    {"9999", 9999}, {"10000", 10000}, {"60000", 10000},
        {"-1", 10000},  {"", 10000}, {"1.5", 10000}, {"soon", 10000},  {"99999999999", 10000},
    };
    for (const auto& [value, wait] : cases) {
        SCOPED_TRACE(value);
        qputenv(name.constData(), value);
        mutexes.waits.clear();
        EXPECT_FALSE(startupEnds({QStringLiteral("/s")}));
        EXPECT_EQ(mutexes.waits, QList<int>{wait});
        RunShutdownSteps();
    }
    // qputenv changes the environment of the whole process, so the variable is removed here for
    // later tests.
    qunsetenv(name.constData());
}

TEST_F(HostStartupTest, timedOutWaitEndsAfterShuttingDown)
{
    mutexes.result = NamedMutex::WaitResult::TimedOut;
    // Ending on a timeout still runs the shutdown steps before the exception leaves: the taskbar
    // is shown again and the mutex released once without any call to RunShutdownSteps.
    EXPECT_TRUE(startupEnds({QStringLiteral("/s")}));
    EXPECT_EQ(application.taskbarVisibility, (QList<bool>{false, true}));
    EXPECT_EQ(mutexes.releases, 1);
}

TEST_F(HostStartupTest, abandonedOrFailedWaitGoesOn)
{
    mutexes.result = NamedMutex::WaitResult::Failed;
    // Only a timeout stops startup; a failed wait carries on as if the mutex had been taken.
    EXPECT_FALSE(startupEnds({QStringLiteral("/s")}));
}

TEST_F(HostStartupTest, passwordChangeOnWindows98CallsTheLibraryThenEnds)
{
    system.flags.isWin98 = true;
    // With the Windows 98 flag set, '/a' hands owner window 1234 to the password library under
    // provider 'SCRSAVE', then ends before any mutex is opened.
    EXPECT_TRUE(startupEnds({QStringLiteral("/a"), QStringLiteral("1234")}));
    ASSERT_EQ(passwords.changeCalls.size(), 1);
    EXPECT_EQ(passwords.changeCalls[0].provider, QStringLiteral("SCRSAVE"));
    EXPECT_EQ(passwords.changeCalls[0].ownerWindow, 1234);
    EXPECT_TRUE(mutexes.opened.isEmpty());
}

TEST_F(HostStartupTest, passwordChangeElsewhereEndsAtOnce)
{
    // Without the flag nothing is called, whether or not a handle follows.
    EXPECT_TRUE(startupEnds({QStringLiteral("/a"), QStringLiteral("1234")}));
    EXPECT_TRUE(startupEnds({QStringLiteral("/a")}));
    EXPECT_TRUE(passwords.changeCalls.isEmpty());
    EXPECT_TRUE(mutexes.opened.isEmpty());
}

TEST_F(HostStartupTest, previewWithoutUsableHandleEndsBeforeTheMutex)
{
    display.windows = {5};
    // 'abc' does not parse, while '0' and '6' parse but are not among the display's windows. Each
    // ends with code 0, no message and no mutex, and the taskbar is hidden and then shown again.
    for (const QString& handle : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("6")}) {
        SCOPED_TRACE(handle.toStdString());
        application.taskbarVisibility.clear();
        EXPECT_TRUE(startupEnds({QStringLiteral("/p"), handle}));
        EXPECT_EQ(lastEnd.exitCode, 0);
        EXPECT_TRUE(lastEnd.message.isEmpty());
        EXPECT_TRUE(mutexes.opened.isEmpty());
        EXPECT_EQ(application.taskbarVisibility, (QList<bool>{false, true}));
    }
    // The daemon's window 0 is the root window, which always exists.
    EXPECT_FALSE(startupEnds({QStringLiteral("--root")}));
}

TEST_F(HostStartupTest, noDisplayEndsWithItsReasonBeforeTheMutex)
{
    // A set reason makes startup end with code 1 and that reason as its message, before the mutex
    // is opened.
    display.reason = QStringLiteral("No X display");
    for (const QString& mode : {QStringLiteral("/s"), QStringLiteral("/c")}) {
        EXPECT_TRUE(startupEnds({mode}));
        EXPECT_EQ(lastEnd.exitCode, 1);
        EXPECT_EQ(lastEnd.message, QStringLiteral("No X display"));
        EXPECT_TRUE(mutexes.opened.isEmpty());
    }
    // Changing the password shows nothing here, so it still ends quietly.
    EXPECT_TRUE(startupEnds({QStringLiteral("/a"), QStringLiteral("1")}));
    EXPECT_EQ(lastEnd.exitCode, 0);
}

TEST(ShutdownStepsTest, runNewestFirstAndOnlyOnce)
{
    QStringList order;
    BeginStartStep([&] { order << QStringLiteral("host"); });
    BeginStartStep([&] { order << QStringLiteral("settings"); });
    EXPECT_THROW(EndNow(), EndNowRequest);
    RunShutdownSteps();
    // Each name appears once although both EndNow and RunShutdownSteps were called, and the newer
    // step came first.
    EXPECT_EQ(order, (QStringList{QStringLiteral("settings"), QStringLiteral("host")}));
}

TEST(MutexNameTest, fileNameWithoutDirectoryAndLastExtension)
{
    // The name is the fixed prefix plus the file name without its folder and without only its last
    // extension: 'Zorel.Film.scr' keeps 'Zorel.Film', and a name with no extension stays whole.
    EXPECT_EQ(MutexNameFor(QStringLiteral("C:/Windows/MySaver.scr")),
              QStringLiteral("VOVerovScreenSaverMySaver"));
    EXPECT_EQ(MutexNameFor(QStringLiteral("/usr/bin/zorel-saver")),
              QStringLiteral("VOVerovScreenSaverzorel-saver"));
    EXPECT_EQ(MutexNameFor(QStringLiteral("/opt/Zorel.Film.scr")),
              QStringLiteral("VOVerovScreenSaverZorel.Film"));
}

class HostComponentTest : public ::testing::Test {
protected:
    void SetUp() override { hostState() = HostState{}; }

    platform::FakeApplication application;
    platform::ScopedService<platform::Application> useApplication{application};
    QWidget owner;
    TCustomMMScreenSaver* host = new TCustomMMScreenSaver(&owner);
};

TEST_F(HostComponentTest, titleIsCutToFifteenCharacters)
{
    host->SetTitle(QStringLiteral("Zorel Film Stats Saver"));
    // The title is cut to its first 15 characters, and the application title carries it behind
    // 'SCRNSAVE:'.
    EXPECT_EQ(host->title(), QStringLiteral("Zorel Film Stat"));
    EXPECT_EQ(application.title(), QStringLiteral("SCRNSAVE:Zorel Film Stat"));
}

TEST_F(HostComponentTest, configShowsTheSettingsThenEnds)
{
    QStringList calls;
    // With hostState fresh from SetUp, AfterLoad takes the settings path. It emits setupDlg with
    // qApp as sender while owner is disabled and never emits saverStart, then runs the shutdown
    // steps and throws.
    QObject::connect(host, &TCustomMMScreenSaver::setupDlg, [&](QObject* sender) {
        calls << QStringLiteral("setup");
        EXPECT_EQ(sender, qApp);
        EXPECT_FALSE(owner.isEnabled());
    });
    QObject::connect(host, &TCustomMMScreenSaver::saverStart, [&] { calls << QStringLiteral("start"); });
    BeginStartStep([&] { calls << QStringLiteral("shutdown"); });
    EXPECT_THROW(host->AfterLoad(), EndNowRequest);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("setup"), QStringLiteral("shutdown")}));
}

TEST_F(HostComponentTest, saverAndWindowCoverTheScreenFramelessOnTopThenStart)
{
    for (SaverMode mode : {SaverMode::Saver, SaverMode::Window}) {
        hostState().setRun(mode);
        int starts = 0;
        const auto counting = QObject::connect(host, &TCustomMMScreenSaver::saverStart, [&](QObject* sender) {
            ++starts;
            EXPECT_EQ(sender, qApp);
        });
        host->SetTitle(QStringLiteral("Zorel Film Stat"));
        application.setTitle(QStringLiteral("Zorel Film Screen Saver"));
        host->AfterLoad();
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(application.title(), QStringLiteral("SCRNSAVE:Zorel Film Stat"));
        EXPECT_TRUE(owner.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(owner.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(owner.geometry(), QGuiApplication::primaryScreen()->geometry());
        EXPECT_EQ(owner.palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_TRUE(owner.windowTitle().isEmpty());
        // Disconnected so that the next round's AfterLoad does not call a lambda holding a
        // reference to the ended round's counter.
        QObject::disconnect(counting);
    }
}

} // namespace
