#include "X11ProgramTest.h"
#include "platform/FlockMutex.h"
#include "platform/SettingsFile.h"
#include "stats/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kDialogTitle = QStringLiteral("ZOREL Film Stats - Control Panel");

platform::SettingsFile parsed(const QString& path)
{
    QFile file(path);
    return platform::SettingsFile::parse(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

// The real program in settings mode on a private X server, driven with xdotool as a user would.
class ControlPanelX11Test : public X11ProgramTest {
protected:
    // Waits for the dialog and gives it the keyboard; its OK button has the focus then.
    void waitForDialog()
    {
        QString window;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                window =
                    xdotool({QStringLiteral("search"), QStringLiteral("--name"), kDialogTitle}).trimmed();
                return !window.isEmpty();
            },
            15000))
            << "no settings dialog appeared";
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        // Let the dialog take the focus it was given.
        QThread::msleep(300);
    }

    void expectNormalEnd()
    {
        ASSERT_TRUE(saver.waitForExit(10000)) << "the dialog did not close";
        EXPECT_FALSE(saver.crashed());
        EXPECT_EQ(saver.exitCode(), 0);
    }

    bool settingsWritten() const
    {
        return QFile::exists(xdg.userRegistryFile()) || QFile::exists(xdg.machineRegistryFile());
    }
};

TEST_F(ControlPanelX11Test, hiddenWordThenANewUpdateAddressAndOkReachTheUsersSettingsFile)
{
    const QString address = QStringLiteral("http://stats.example.org/new/webstats.txt");
    saver.start({QStringLiteral("/c")});
    waitForDialog();
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
             QStringLiteral("reroridiz")});
    // From OK the tab key passes Cancel, Apply, About..., Web Update and the tab row, then reaches the first
    // edit of the page in front, which selects its whole text.
    for (int i = 0; i < 6; ++i)
        key(QStringLiteral("Tab"));
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), address});
    key(QStringLiteral("alt+o"));
    expectNormalEnd();

    const platform::SettingsFile user = parsed(xdg.userRegistryFile());
    EXPECT_EQ(user.value(stats::ValuesKey, QStringLiteral("WebUpdateUrl")), address);
    EXPECT_EQ(user.value(stats::DefaultsKey, QStringLiteral("WebUpdateUrl")),
              stats::BuiltInDefault(stats::WebUpdateUrl));
}

TEST_F(ControlPanelX11Test, escapeClosesAndEveryValueIsWrittenWithItsBuiltInDefault)
{
    saver.start({QStringLiteral("/c")});
    waitForDialog();
    key(QStringLiteral("Escape"));
    expectNormalEnd();

    const platform::SettingsFile machine = parsed(xdg.machineRegistryFile());
    const platform::SettingsFile user = parsed(xdg.userRegistryFile());
    for (int i = 0; i < stats::SettingCount; ++i) {
        const platform::SettingsFile& file = i <= stats::ZorelGrowthPerSecond ? machine : user;
        for (const QString& keyPath : {stats::DefaultsKey, stats::ValuesKey})
            EXPECT_EQ(file.value(keyPath, stats::SettingName(i)), stats::BuiltInDefault(i)) << i;
    }
    EXPECT_EQ(user.value(stats::OptionsKey, QStringLiteral("AutoWebUpdate")), QStringLiteral("1"));
    EXPECT_EQ(user.value(stats::FtpKey, QStringLiteral("FtpPort")), QStringLiteral("21"));
}

TEST_F(ControlPanelX11Test, secondInstanceWaitsForTheFirstThenShowsTheDialog)
{
    // Holds the lock the program takes, as a first instance would.
    platform::FlockMutex firstInstance{platform::FlockMutex::lockFilePathFor(
        QStringLiteral("VOVerovScreenSaver") + QFileInfo(SaverProcess::program()).completeBaseName())};
    ASSERT_EQ(firstInstance.wait(0), platform::NamedMutex::WaitResult::Acquired);
    saver.start({QStringLiteral("/c")});
    QThread::msleep(1500);
    EXPECT_TRUE(saver.running());
    EXPECT_FALSE(settingsWritten());
    firstInstance.release();
    waitForDialog();
    key(QStringLiteral("Escape"));
    expectNormalEnd();
    EXPECT_TRUE(settingsWritten());
}

} // namespace
