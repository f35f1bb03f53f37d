#include "X11ProgramTest.h"
#include "platform/settings/SettingsFile.h"
#include "platform/system/FlockMutex.h"
#include "stats/SettingsStore.h"
#include "tests/netupdate/FtpTestSupport.h"
#include "tests/netupdate/TestServers.h"
#include "tests/support/FormFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kDialogTitle = QStringLiteral("ZOREL Film Stats - Control Panel");
// The program's message boxes bear the application title that settings mode gives it.
const QString kProgramTitle = QStringLiteral("SCRNSAVE:Zorel Film Stat");

platform::SettingsFile parsed(const QString& path)
{
    QFile file(path);
    return platform::SettingsFile::parse(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

// The real program in settings mode on a private X server, driven with xdotool as a user would.
class ControlPanelX11Test : public X11ProgramTest {
protected:
    // Waits for the dialog and gives it the keyboard; its OK button has the focus then.
    void waitForDialog() { ASSERT_TRUE(focusWindow(kDialogTitle, {})) << "no settings dialog appeared"; }

    // Waits for a shown window with this title and gives it the keyboard; false when none came.
    bool focusWindow(const QString& title, const QStringList& options = {QStringLiteral("--onlyvisible")})
    {
        QString window;
        const bool found = QTest::qWaitFor(
            [&] {
                window = xdotool(QStringList{QStringLiteral("search")} + options +
                                 QStringList{QStringLiteral("--name"),
                                             QLatin1Char('^') + title + QLatin1Char('$')})
                             .section(QLatin1Char('\n'), 0, 0)
                             .trimmed();
                return !window.isEmpty();
            },
            15000);
        if (found) {
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            // Let the window take the focus it was given.
            QThread::msleep(300);
        }
        return found;
    }

    void type(const QString& text)
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    }

    void keys(const QString& name, int times)
    {
        for (int i = 0; i < times; ++i)
            key(name);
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

    // The machine-wide settings file as an administrator left it.
    void storeMachineValues(const QList<QPair<stats::SettingIndex, QString>>& values) const
    {
        platform::SettingsFile file;
        for (const auto& [index, text] : values)
            file.setValue(stats::ValuesKey, stats::SettingName(index), text);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(xdg.machineRegistryFile()).path()));
        QFile out(xdg.machineRegistryFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.toBytes());
    }

    std::optional<QString> storedValue(stats::SettingIndex index) const
    {
        return parsed(xdg.machineRegistryFile()).value(stats::ValuesKey, stats::SettingName(index));
    }

    // The shown windows with this title.
    QStringList windowsTitled(const QString& title)
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QLatin1Char('^') + title + QLatin1Char('$')})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QRect windowGeometry(const QString& window)
    {
        QHash<QString, int> values;
        const QString shell =
            xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        for (const QString& line : shell.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
        return {values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT"))};
    }
};

TEST_F(ControlPanelX11Test, hiddenWordThenANewUpdateAddressAndOkReachTheUsersSettingsFile)
{
    const QString address = QStringLiteral("http://stats.example.org/new/webstats.txt");
    saver.start({QStringLiteral("/c")});
    waitForDialog();
    // Delete types no character, so it does not break the word.
    type(QStringLiteral("rerori"));
    key(QStringLiteral("Delete"));
    type(QStringLiteral("diz"));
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
    const QStringList dialogs = windowsTitled(kDialogTitle);
    ASSERT_EQ(dialogs.size(), 1);
    const QSize size =
        FormFile(QStringLiteral("dialogs/ControlForm.ui")).geometry(QStringLiteral("ControlForm")).size();
    EXPECT_EQ(windowGeometry(dialogs[0]),
              QRect(QPoint((1024 - size.width()) / 2, (768 - size.height()) / 2), size))
        << "in the middle of the screen";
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

TEST_F(ControlPanelX11Test, aMessageStoredWhileTheDaemonsPreviewRunsStaysAndSoDoesThePreviewsUpdate)
{
    // The preview's first web update, 5 s after its start, reads new figures from a local file.
    QTemporaryDir statsFolder;
    const QString statsFile = statsFolder.filePath(QStringLiteral("webstats.txt"));
    QFile stats(statsFile);
    ASSERT_TRUE(stats.open(QIODevice::WriteOnly));
    stats.write("WorldPresentPeople=8,123,456,789\r\n");
    stats.close();
    platform::SettingsFile settings;
    settings.setValue(stats::ValuesKey, QStringLiteral("WebUpdateUrl"),
                      QStringLiteral("C:") + QString(statsFile).replace(QLatin1Char('/'), QLatin1Char('\\')));
    QDir().mkpath(QFileInfo(xdg.userRegistryFile()).path());
    QFile user(xdg.userRegistryFile());
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write(settings.toBytes());
    user.close();

    ForeignParent daemonWindow(x, QSize(320, 240));
    ASSERT_NE(daemonWindow.id(), 0u);
    SaverProcess preview(xdg, x.display());
    preview.start({QStringLiteral("--window-id"), QString::number(daemonWindow.id())});
    QElapsedTimer sincePreviewStart;
    sincePreviewStart.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !x.children(daemonWindow.id()).isEmpty(); }, 10000))
        << "the preview did not appear";

    const QString message = QStringLiteral("Stored while the preview ran");
    saver.start({QStringLiteral("/c")});
    waitForDialog();
    // From OK past the other buttons to the tab row, one tab on to "Message", and into its edit.
    keys(QStringLiteral("Tab"), 5);
    key(QStringLiteral("Right"));
    key(QStringLiteral("Tab"));
    type(message);
    key(QStringLiteral("alt+o"));
    expectNormalEnd();
    ASSERT_EQ(parsed(xdg.userRegistryFile()).value(stats::ValuesKey, QStringLiteral("ScreenSaverMsg")),
              message);

    QThread::msleep(std::max<qint64>(0, 7000 - sincePreviewStart.elapsed()));
    preview.terminate();
    ASSERT_TRUE(preview.waitForExit(10000));
    EXPECT_EQ(preview.exitCode(), 0);
    EXPECT_EQ(parsed(xdg.userRegistryFile()).value(stats::ValuesKey, QStringLiteral("ScreenSaverMsg")),
              message);
    EXPECT_EQ(parsed(xdg.machineRegistryFile()).value(stats::ValuesKey, QStringLiteral("WorldPresentPeople")),
              QStringLiteral("8,123,456,789"));
}

// The film page's three figures, stored in shapes their masks cannot show, edited at their ends with the
// focus in the edit, where the input method asks the edit about every change: the program goes on, and
// every digit typed or stored is kept.
TEST_F(ControlPanelX11Test, figuresOutsideTheirMasksAreEditedAndAppliedWithEveryDigit)
{
    storeMachineValues({{stats::ZorelPresentPeople, QStringLiteral("3397912668")},
                        {stats::ZorelPresentDate, QStringLiteral("10-12-1999")},
                        {stats::ZorelGrowthPerSecond, QStringLiteral("25")}});
    saver.start({QStringLiteral("/c")});
    waitForDialog();
    // From OK past the other buttons and the tab row to the page's first edit.
    keys(QStringLiteral("Tab"), 6);
    for (const char* name : {"End", "5", "Tab", "End", "BackSpace", "8", "Tab", "End", "5", "0", "alt+o"})
        key(QString::fromLatin1(name));
    expectNormalEnd();

    EXPECT_EQ(storedValue(stats::ZorelPresentPeople), QStringLiteral("33979126685"));
    EXPECT_EQ(storedValue(stats::ZorelPresentDate), QStringLiteral("10/12/1998"));
    EXPECT_EQ(storedValue(stats::ZorelGrowthPerSecond), QStringLiteral("25.50"));
}

TEST_F(ControlPanelX11Test, altORefusesAFigureWithABlankPositionAndEscPutsTheStoredOneBack)
{
    storeMachineValues({{stats::ZorelPresentPeople, QStringLiteral("123,456,789,012")},
                        {stats::ZorelPresentDate, QStringLiteral("4/1/2000")},
                        {stats::ZorelGrowthPerSecond, QString()}});
    saver.start({QStringLiteral("/c")});
    waitForDialog();
    keys(QStringLiteral("Tab"), 6);
    for (const char* name :
         {"End", "BackSpace", "Tab", "Tab", "End", "1", "2", "3", "4", "shift+Tab", "End", "1", "alt+o"})
        key(QString::fromLatin1(name));
    // The date now reads 41/20/001_: the refusal shows over the dialog, under the dialog's title.
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowsTitled(kDialogTitle).size() == 2; }, 10000))
        << "no refusal";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowsTitled(kDialogTitle).size() == 1; }, 10000));
    key(QStringLiteral("Escape"));
    key(QStringLiteral("alt+o"));
    expectNormalEnd();

    EXPECT_EQ(storedValue(stats::ZorelPresentPeople), QStringLiteral("123,456,789,01"));
    EXPECT_EQ(storedValue(stats::ZorelPresentDate), QStringLiteral("4/1/2000"));
    EXPECT_EQ(storedValue(stats::ZorelGrowthPerSecond), QStringLiteral("12.34"));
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

TEST_F(ControlPanelX11Test, exportThenUploadAsAUserWouldAndThePasswordIsLeftNowhere)
{
    TestFtpServer server;
    const FtpServerOptions account;
    QTemporaryDir home;
    QProcessEnvironment environment = saver.process().processEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    saver.process().setProcessEnvironment(environment);
    saver.process().setProcessChannelMode(QProcess::SeparateChannels);
    saver.start({QStringLiteral("/c")});
    waitForDialog();
    type(QStringLiteral("reroridiz"));
    // From OK past the other buttons, the tab row and the tab's three edits and restore button to the
    // export button.
    keys(QStringLiteral("Tab"), 10);
    key(QStringLiteral("space"));
    ASSERT_TRUE(focusWindow(QStringLiteral("Save As"))) << "no save dialog appeared";
    // It proposes "webstats" in the home folder, there being no desktop folder.
    key(QStringLiteral("Return"));
    const QString exported = home.filePath(QStringLiteral("webstats.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(exported); }, 10000)) << "nothing exported";

    ASSERT_TRUE(focusWindow(kDialogTitle, {}));
    // The focus is back on the export button; the now enabled upload button comes next, then the edits.
    keys(QStringLiteral("Tab"), 2);
    type(QStringLiteral("127.0.0.1\t") + QString::number(server.port()) + QStringLiteral("\t") +
         account.user + QStringLiteral("\t") + account.password + QStringLiteral("\t"));
    keys(QStringLiteral("shift+Tab"), 5);
    key(QStringLiteral("space"));
    ASSERT_TRUE(focusWindow(kProgramTitle)) << "no message after the upload";
    const QList<FtpCommand> whileDoneShows = server.commands();
    key(QStringLiteral("Return"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return namesOf(server.commands()).contains(QStringLiteral("QUIT")); }, 10000));
    ASSERT_TRUE(focusWindow(kDialogTitle, {}));
    key(QStringLiteral("Escape"));
    expectNormalEnd();

    ASSERT_FALSE(whileDoneShows.isEmpty());
    EXPECT_EQ(whileDoneShows.last().command, QStringLiteral("STOR"));
    EXPECT_EQ(contentOf(server.home() + QStringLiteral("/webstats.txt")), contentOf(exported));
    EXPECT_EQ(parsed(xdg.userRegistryFile()).value(stats::FtpKey, QStringLiteral("FtpUserID")), account.user);
    const QByteArray password = account.password.toUtf8();
    EXPECT_EQ(filesHolding(password, {xdg.configHome(), xdg.configDir(), xdg.runtimeDir(), home.path()}),
              QStringList());
    EXPECT_FALSE(saver.process().readAllStandardOutput().contains(password));
    EXPECT_FALSE(saver.process().readAllStandardError().contains(password));
}

} // namespace
