/*
 * Drives runInteractiveWebUpdate and the settings dialog's Web Update button against a local test
 * HTTP server, with a fake system proxy and a settings store reset around each test, and checks
 * what a person would see and what ends up stored. A Person polls the active modal dialog every 5
 * ms from inside the run's own event loops: it records the progress dialog's status texts,
 * animation frames and geometry, reads and dismisses each announcement, and closes the progress
 * dialog by button, close box or program exit once its closeProgress predicate holds. Failure and
 * cancel tests compare store snapshots taken before and after the run, and count /proc/self/task
 * entries to catch threads left running. Layout is compared with the .ui form files, and the
 * program-exit case runs in a process of its own.
 */
#include "dialogs/InteractiveWebUpdate.h"
#include "controls/FrameAnimation.h"
#include "controls/MaskedEdit.h"
#include "controls/QenHotLabel.h"
#include "dialogs/ControlForm.h"
#include "dialogs/UpdateMsgForm.h"
#include "dialogs/WebUpdateProgressForm.h"
#include "netupdate/WebFetch.h"
#include "netupdate/WebUpdate.h"
#include "platform/Service.h"
#include "platform/fakes/FakeInternet.h"
#include "platform/fakes/FakeSystem.h"
#include "stats/SettingsStore.h"
#include "tests/netupdate/TestServers.h"
#include "tests/support/FindControl.h"
#include "tests/support/FormChecks.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

using stats::SettingsStore;

namespace {

// Texts the dialogs show; a failure status is kTryAgain followed by the reason.
const QString kConnecting = QStringLiteral("Connecting...");
const QString kLocated = QStringLiteral("Web site located.  Receiving update...");
const QString kTryAgain = QStringLiteral("Try again later: ");
const QString kUpdated = QStringLiteral("Your configuration has been updated successfully!");

const FormFile& progressForm()
{
    // Function-local static, so each form file is loaded once and shared by every geometry
    // comparison.
    static const FormFile form(QStringLiteral("dialogs/WebUpdateProgressForm.ui"));
    return form;
}

const FormFile& announcementForm()
{
    static const FormFile form(QStringLiteral("dialogs/UpdateMsgForm.ui"));
    return form;
}

SettingsStore& store()
{
    // The one store that the code under test reads and writes; the fixture resets it before and
    // after each test.
    return SettingsStore::instance();
}

// "C:\..." for a path of this machine.
QString driveCAddress(const QString& path)
{
    // For "/tmp/x/webstats.txt" this gives "c:\tmp\x\webstats.txt", an address the update treats
    // as a local file and reads without the progress dialog.
    return QStringLiteral("c:") + QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

void setAddress(const QString& address)
{
    // The address runInteractiveWebUpdate fetches from.
    store().setSettingValue(stats::WebUpdateUrl, address);
}

int threadsOfThisProcess()
{
    // Counts per-thread directories under /proc, so it only works on Linux; equal counts before
    // and after a run show that no thread was left behind.
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// What the person read in one announcement.
struct Announcement {
    QString title;
    QString status;
    QString message;
    QString link;
    QString webLink;
    // Neither the message nor the link is read as rich text.
    bool plainText;
    // Geometry of the message label, compared with the form to show that a long text does not grow
    // it.
    QRect messageBox;
    QSize size;
    // Object name of the widget holding focus, empty if none does.
    QString focused;
};

// The person in front of the screen: every few milliseconds it looks at the modal dialog, notes what it
// shows and acts on it. It reads each announcement and presses its OK button; it closes the progress
// dialog only when told to.
class Person final {
public:
    // The program ending closes the dialog too, as a stop request from outside does.
    enum class Close { AbortButton, CloseBox, ProgramEnds };

    Person()
    {
        // The timer fires from inside the nested event loops of the modal dialogs, so a Person
        // must exist before the run starts.
        QObject::connect(&m_eyes, &QTimer::timeout, [this] { look(); });
        m_eyes.start(5);
    }
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    // Closes the progress dialog this way once `when` holds for its status line and the time that the
    // line has shown its text.
    void closeProgress(Close how, std::function<bool(const QString& status, qint64 shownMs)> when)
    {
        m_closeHow = how;
        m_closeWhen = std::move(when);
    }

    // Counts distinct progress dialogs; it stays 0 when a local file is read.
    int progressDialogs = 0;
    QString progressTitle;
    QString progressFocused;
    // Each text of the progress dialog's status line, as it changed.
    QStringList progressTexts;
    // Distinct frame indices seen, so the set's size shows how many frames the animation passed
    // through.
    QSet<int> framesSeen;
    bool closedProgress = false;
    // Started at the moment of closing; its elapsed time once the run returns is how long the run
    // took to end.
    QElapsedTimer sinceClosing;
    QSize progressSizeAtClose;
    QRect statusLineAtClose;
    QList<Announcement> announcements;

private:
    void look()
    {
        // m_done skips a dialog already acted on while it closes, so an announcement is not read
        // twice and a close is not repeated.
        QWidget* dialog = QApplication::activeModalWidget();
        // A dialog is in front of the person once the window system has made it the active window.
        if (dialog == nullptr || dialog != QApplication::activeWindow() || dialog == m_done)
            return;
        if (dialog->objectName() == QStringLiteral("WebUpdateProgressForm"))
            watchProgress(*dialog);
        else if (dialog->objectName() == QStringLiteral("UpdateMsgForm"))
            readAnnouncement(*dialog);
    }

    void watchProgress(QWidget& dialog)
    {
        // A new dialog is counted once, and its title and focus are noted at first sight.
        if (&dialog != m_progress) {
            m_progress = &dialog;
            ++progressDialogs;
            progressTitle = dialog.windowTitle();
            progressFocused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
        }
        const auto* status = control<QLabel>(dialog, QStringLiteral("Label1"));
        // A text is added only when it changes, restarting m_textShown, so shownMs is how long the
        // current text has been displayed; the failure test waits 300 ms after "Try again later:
        // ..." first appears.
        if (progressTexts.isEmpty() || progressTexts.last() != status->text()) {
            progressTexts.append(status->text());
            m_textShown.start();
        }
        framesSeen.insert(
            control<controls::FrameAnimation>(dialog, QStringLiteral("Animate1"))->currentFrame());
        // No predicate, or it does not hold yet: look again on the next tick.
        if (!m_closeWhen || !m_closeWhen(status->text(), m_textShown.elapsed()))
            return;
        closedProgress = true;
        // Size and status-line geometry are taken before closing, while the dialog still stands as
        // it did.
        progressSizeAtClose = dialog.size();
        statusLineAtClose = status->geometry();
        m_done = &dialog;
        sinceClosing.start();
        switch (m_closeHow) {
        case Close::AbortButton:
            clickThroughWindow(control<QPushButton>(dialog, QStringLiteral("BitBtn1")));
            break;
        case Close::CloseBox:
            dialog.windowHandle()->close();
            break;
        case Close::ProgramEnds:
            // Asks the running event loop to end with code 0, as the program ending would.
            QCoreApplication::exit(0);
            break;
        }
    }

    void readAnnouncement(QWidget& dialog)
    {
        const auto* link = control<controls::TQenHotLabel>(dialog, QStringLiteral("UrlLabel"));
        const auto* message = control<QLabel>(dialog, QStringLiteral("UpdateMsgLbl"));
        // Values follow the field order of Announcement; plainText is true only when both labels
        // use Qt::PlainText.
        announcements.append({dialog.windowTitle(),
                              control<QLabel>(dialog, QStringLiteral("StatusLbl"))->text(), message->text(),
                              link->text(), link->WebLink(),
                              message->textFormat() == Qt::PlainText && link->textFormat() == Qt::PlainText,
                              message->geometry(), dialog.size(),
                              dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString()});
        // Marked done before the click, so the next tick does not read it again while it is
        // closing.
        m_done = &dialog;
        clickThroughWindow(control<QPushButton>(dialog, QStringLiteral("Button1")));
    }

    QTimer m_eyes;
    // QPointer becomes null when the dialog is deleted, so a later dialog created at the same
    // address is not taken for an old one.
    QPointer<QWidget> m_progress;
    QPointer<QWidget> m_done;
    QElapsedTimer m_textShown;
    Person::Close m_closeHow = Close::AbortButton;
    std::function<bool(const QString&, qint64)> m_closeWhen;
};

class InteractiveWebUpdateTest : public ::testing::Test {
protected:
    // Resetting on both sides starts and leaves every test with the store at its built-in state.
    void SetUp() override { store().reset(); }
    void TearDown() override { store().reset(); }

    // The current message and link differ from the stored defaults, as while they are being edited.
    static void editMessageAndLink()
    {
        // Edited values make visible whether the run replaces them or keeps them.
        store().setSettingValue(stats::UpdateMsg, QStringLiteral("A message being edited"));
        store().setSettingValue(stats::UpdateUrl, QStringLiteral("http://edited.example/"));
    }

    void expectNothingChanged() const
    {
        // before is set by each test to a snapshot taken just before the run.
        const stats::SettingsData now = store().snapshot();
        EXPECT_EQ(now.SettingDefaults, before.SettingDefaults);
        EXPECT_EQ(now.SettingValues, before.SettingValues);
    }

    platform::FakeSystemProxy proxy;
    // The fake proxy is the SystemProxy service for the fixture's lifetime.
    const platform::ScopedService<platform::SystemProxy> proxyService{proxy};
    TestHttpServer server;
    stats::SettingsData before;
};

TEST_F(InteractiveWebUpdateTest, successShowsTheProgressThenAnnouncesTheNewDefaults)
{
    Person person;
    server.writeFile(QStringLiteral("stats.txt"), "WorldPresentPeople=6,100,000,000\r\n"
                                                  "UpdateMsg=See the film at the festival\r\n"
                                                  "UpdateUrl=http://www.example.org/festival?a=1&b=2\r\n");
    editMessageAndLink();
    // The server waits a second before it answers, so the person sees the dialog while it waits.
    setAddress(server.url(QStringLiteral("/slow/1/stats.txt")));

    // True means the update succeeded.
    EXPECT_TRUE(dialogs::runInteractiveWebUpdate(nullptr));

    EXPECT_EQ(person.progressDialogs, 1);
    EXPECT_EQ(person.progressTitle, QStringLiteral("Web Update In Progress..."));
    EXPECT_EQ(person.progressFocused, QStringLiteral("BitBtn1"));
    // Exactly these two texts, with no failure text between or after them.
    EXPECT_EQ(person.progressTexts, QStringList({kConnecting, kLocated}));
    // The animation ran while the transfer waited.
    EXPECT_GE(person.framesSeen.size(), 3);
    ASSERT_EQ(person.announcements.size(), 1);
    const Announcement& shown = person.announcements[0];
    EXPECT_EQ(shown.title, QStringLiteral("Announcement from The ZOREL Film Project..."));
    EXPECT_EQ(shown.status, kUpdated);
    EXPECT_EQ(shown.message, QStringLiteral("See the film at the festival"));
    EXPECT_EQ(shown.link, QStringLiteral("http://www.example.org/festival?a=1&b=2"));
    EXPECT_EQ(shown.webLink, shown.link);
    EXPECT_EQ(shown.size, announcementForm().geometry(QStringLiteral("UpdateMsgForm")).size());
    EXPECT_EQ(shown.focused, QStringLiteral("Button1"));
    // The downloaded figure becomes both the default and the current value.
    EXPECT_EQ(store().settingDefault(stats::WorldPresentPeople), QStringLiteral("6,100,000,000"));
    EXPECT_EQ(store().settingValue(stats::WorldPresentPeople), QStringLiteral("6,100,000,000"));
    // The downloaded message replaces the one being edited.
    EXPECT_EQ(store().settingValue(stats::UpdateMsg), QStringLiteral("See the film at the festival"));
    // One request, with no retry.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(InteractiveWebUpdateTest, answerThatChangesNothingIsStillAnnouncedWithTheStoredDefaults)
{
    // An unknown key and an empty UpdateMsg; the HTML page carries no settings at all.
    server.writeFile(QStringLiteral("other.txt"), "SomeOtherSetting=1\r\nUpdateMsg=\r\n");
    struct Answer {
        const char* name;
        QString path;
    };
    const Answer answers[] = {
        {"file of other settings", QStringLiteral("/files/other.txt")},
        {"web page", QStringLiteral("/html")},
    };
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.name);
        Person person;
        editMessageAndLink();
        setAddress(server.url(answer.path));
        // Taken after editing, so the edited values are part of what must stay unchanged.
        before = store().snapshot();

        EXPECT_TRUE(dialogs::runInteractiveWebUpdate(nullptr));

        expectNothingChanged();
        ASSERT_EQ(person.announcements.size(), 1);
        EXPECT_EQ(person.announcements[0].status, kUpdated);
        // The announcement shows the built-in defaults, not the values being edited.
        EXPECT_EQ(person.announcements[0].message, stats::BuiltInDefault(stats::UpdateMsg));
        EXPECT_EQ(person.announcements[0].link, stats::BuiltInDefault(stats::UpdateUrl));
    }
}

TEST_F(InteractiveWebUpdateTest, downloadedMessageIsPlainTextClippedToItsBox)
{
    Person person;
    // 16 characters of markup plus 30 times 29 characters, 886 in all, far more than the message
    // label holds.
    const QByteArray message = "<b>Not bold</b> " + QByteArray("and a very long announcement ").repeated(30);
    server.writeFile(QStringLiteral("stats.txt"),
                     "UpdateMsg=" + message + "\r\nUpdateUrl=<i>www.example.org</i>\r\n");
    setAddress(server.url(QStringLiteral("/files/stats.txt")));

    EXPECT_TRUE(dialogs::runInteractiveWebUpdate(nullptr));

    ASSERT_EQ(person.announcements.size(), 1);
    EXPECT_EQ(person.announcements[0].message, QString::fromLatin1(message));
    EXPECT_EQ(person.announcements[0].link, QStringLiteral("<i>www.example.org</i>"));
    // The markup shows as written and is not rendered.
    EXPECT_TRUE(person.announcements[0].plainText);
    EXPECT_EQ(person.announcements[0].messageBox,
              announcementForm().geometry(QStringLiteral("UpdateMsgLbl")));
    EXPECT_EQ(person.announcements[0].size,
              announcementForm().geometry(QStringLiteral("UpdateMsgForm")).size());
}

TEST(WebUpdateDialogs, standAsTheirFormsLayThemOutWithTheirWholeTexts)
{
    netupdate::WebFetch fetch(QStringLiteral("http://127.0.0.1:1/webstats.txt"), {});
    const dialogs::TWebUpdateProgressForm progress(fetch);
    // Both dialogs are built without being run and compared with their form files, and every label
    // must show its whole text.
    expectLaidOutAsTheFormSays(progress, progressForm());
    expectLabelsShowTheirWholeText(progress);
    const dialogs::TUpdateMsgForm announcement;
    expectLaidOutAsTheFormSays(announcement, announcementForm());
    expectLabelsShowTheirWholeText(announcement);
}

struct Failure {
    const char* name;
    QString address;
    QString reason;
    // How the person closes the progress dialog in this case.
    Person::Close close;
};

TEST_F(InteractiveWebUpdateTest, failureStaysOnScreenWithItsReasonUntilThePersonClosesIt)
{
    // 20 times 16 characters with the last space trimmed gives 319; in the query the spaces are
    // sent as '+'.
    const QString longReason = QStringLiteral("Come back later ").repeated(20).trimmed();
    const Failure failures[] = {
        {"status 404", server.url(QStringLiteral("/status/404")), QStringLiteral("Not Found"),
         Person::Close::CloseBox},
        {"long reason text",
         server.url(QStringLiteral("/status/503?reason=") +
                    QString(longReason).replace(QLatin1Char(' '), QLatin1Char('+'))),
         longReason, Person::Close::AbortButton},
        {"refused connection", QStringLiteral("http://127.0.0.1:%1/webstats.txt").arg(closedPort()),
         QStringLiteral("Connection refused (Error #10061)"), Person::Close::AbortButton},
        // glibc refuses a DNS label over 63 characters without sending a query.
        {"unresolvable host",
         QStringLiteral("http://%1.invalid/webstats.txt").arg(QString(64, QLatin1Char('a'))),
         QStringLiteral("can't resolve hostname to IP address"), Person::Close::CloseBox},
    };
    server.writeFile(QStringLiteral("stats.txt"), "WorldPresentPeople=6,100,000,000\r\n");
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        Person person;
        // The dialog stays open while the person reads the reason.
        person.closeProgress(failure.close, [](const QString& status, qint64 shownMs) {
            // The failure text must stay on screen for 300 ms, which shows the dialog waits for
            // the person.
            return status.startsWith(kTryAgain) && shownMs >= 300;
        });
        setAddress(failure.address);
        before = store().snapshot();

        // False on every failure.
        EXPECT_FALSE(dialogs::runInteractiveWebUpdate(nullptr));

        EXPECT_TRUE(person.closedProgress);
        ASSERT_FALSE(person.progressTexts.isEmpty());
        EXPECT_EQ(person.progressTexts.last(), kTryAgain + failure.reason);
        // Even with the 319-character reason, the dialog and its status line keep the form's
        // geometry.
        EXPECT_EQ(person.progressSizeAtClose,
                  progressForm().geometry(QStringLiteral("WebUpdateProgressForm")).size());
        EXPECT_EQ(person.statusLineAtClose, progressForm().geometry(QStringLiteral("Label1")));
        EXPECT_TRUE(person.announcements.isEmpty());
        // A failed run leaves the settings' defaults and values as they were.
        expectNothingChanged();
    }
}

TEST_F(InteractiveWebUpdateTest, closingDuringAStalledTransferEndsItAtOnceAndChangesNothing)
{
    const std::pair<Person::Close, const char*> closings[] = {
        {Person::Close::AbortButton, "Abort button"},
        {Person::Close::CloseBox, "close box"},
    };
    for (const auto& [close, name] : closings) {
        SCOPED_TRACE(name);
        Person person;
        // The server holds the request for 30 seconds.
        setAddress(server.url(QStringLiteral("/hang")));
        // Once the server holds the request, so the transfer waits for the answer.
        const qsizetype requestsBefore = server.requests().size();
        // Closing waits until the server has received this round's request, so the transfer is cut
        // off mid-wait rather than before it starts.
        person.closeProgress(close, [this, requestsBefore](const QString& status, qint64) {
            return status == kLocated && server.requests().size() > requestsBefore;
        });
        before = store().snapshot();
        const int threadsBefore = threadsOfThisProcess();

        EXPECT_FALSE(dialogs::runInteractiveWebUpdate(nullptr));

        ASSERT_TRUE(person.closedProgress);
        // Long before the server would have let go, so the transfer was ended, not waited for.
        EXPECT_LT(person.sinceClosing.elapsed(), 5000);
        // Ending the transfer leaves no thread running.
        EXPECT_EQ(threadsOfThisProcess(), threadsBefore);
        EXPECT_TRUE(person.announcements.isEmpty());
        expectNothingChanged();
    }
}

TEST_F(InteractiveWebUpdateTest, localFileOnDriveCIsReadWithoutTheProgressDialog)
{
    Person person;
    const QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("webstats.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("UpdateMsg=From the local file\r\n");
    file.close();
    setAddress(driveCAddress(path));

    EXPECT_TRUE(dialogs::runInteractiveWebUpdate(nullptr));

    // A drive-C address skips the progress dialog.
    EXPECT_EQ(person.progressDialogs, 0);
    ASSERT_EQ(person.announcements.size(), 1);
    EXPECT_EQ(person.announcements[0].message, QStringLiteral("From the local file"));
}

TEST_F(InteractiveWebUpdateTest, missingLocalFileShowsNothingAndChangesNothing)
{
    Person person;
    const QTemporaryDir files;
    setAddress(driveCAddress(files.filePath(QStringLiteral("missing.txt"))));
    before = store().snapshot();

    // A missing file fails without any dialog.
    EXPECT_FALSE(dialogs::runInteractiveWebUpdate(nullptr));

    EXPECT_EQ(person.progressDialogs, 0);
    EXPECT_TRUE(person.announcements.isEmpty());
    expectNothingChanged();
}

// The settings dialog's "Web Update" button, pressed by the person at the dialog.
class ControlFormWebUpdateTest : public InteractiveWebUpdateTest {
protected:
    // The dialog with the Web Update tab revealed and in front, the FTP group enabled, and in its edits an
    // FTP host typed but not stored and the address the update is to come from.
    void open(const QString& address)
    {
        form = std::make_unique<dialogs::TControlForm>();
        form->show();
        form->activateWindow();
        // Waits until the window system has made the form active, so key clicks reach it and the
        // Person's active-window check behaves as for a real user.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClicks(form->focusWidget(), QStringLiteral("reroridiz"));
        // As the FTP upload's own switch would.
        the("ftpbox")->setEnabled(true);
        retype("FtpHostEdit", QStringLiteral("typed.example"));
        retype("WebUpdateSrcEdit", address);
    }

    template <class Control = QWidget>
    Control* the(const char* objectName) const
    {
        return control<Control>(*form, QString::fromLatin1(objectName));
    }
    // What the edit displays, which may differ from the stored value while it is being edited.
    QString shown(const char* editName) const { return the<controls::MaskedEdit>(editName)->displayedText(); }
    QTabWidget* tabs() const { return the<QTabWidget>("PageControl1"); }
    bool webUpdateTabVisible() const { return tabs()->isTabVisible(tabs()->indexOf(the("WebUpdateSheet"))); }

    // Focus, select all and delete, then typing key by key, so the edit gets the same key events
    // as from a user.
    void retype(const char* editName, const QString& text) const
    {
        auto* edit = the<controls::MaskedEdit>(editName);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // The press goes through the window, with its focus rules, as the test of an edit that may not
    // be left relies on.
    void pressWebUpdate() const { clickThroughWindow(the("Button2")); }

    platform::FakeApplication application;
    // The fake application is the Application service for each test of this fixture.
    const platform::ScopedService<platform::Application> applicationService{application};
    std::unique_ptr<dialogs::TControlForm> form;
};

TEST_F(ControlFormWebUpdateTest, successAppliesTheDialogFirstThenShowsTheNewFiguresWithTheFilmPageInFront)
{
    Person person;
    server.writeFile(QStringLiteral("stats.txt"), "ZorelPresentPeople=3,500,000,000\r\n"
                                                  "ScreenSaverMsg=Not while the box is unchecked\r\n"
                                                  "UpdateMsg=See the film at the festival\r\n"
                                                  "UpdateUrl=http://www.example.org/festival\r\n");
    const QString address = server.url(QStringLiteral("/files/stats.txt"));
    open(address);
    // Read before the press, while "typed.example" sits only in the edit.
    const QString storedFtpHost = store().snapshot().Ftp.FtpHost;
    const QString message = shown("ScreenSaverMsg");
    // The update goes by the check box as the dialog shows it, not as it was stored.
    tabs()->setCurrentWidget(the("TabSheet5"));
    // Toggles the check box in the dialog without storing it.
    clickThroughWindow(the("AllowMsgCheck"));
    tabs()->setCurrentWidget(the("WebUpdateSheet"));

    pressWebUpdate();

    EXPECT_EQ(person.progressDialogs, 1);
    EXPECT_EQ(server.requests().size(), 1);
    // The address typed in the edit was stored before the fetch used it.
    EXPECT_EQ(store().settingValue(stats::WebUpdateUrl), address);
    EXPECT_EQ(shown("ZorelPresentPeople"), QStringLiteral("3,500,000,000"));
    EXPECT_EQ(shown("UpdateMsg"), QStringLiteral("See the film at the festival"));
    // The downloaded ScreenSaverMsg is not shown, since the check box was clicked before the
    // press.
    EXPECT_EQ(shown("ScreenSaverMsg"), message);
    // The edits are reloaded from the store, so the typed host gives way to the one stored before
    // the press.
    EXPECT_EQ(shown("FtpHostEdit"), storedFtpHost);
    // On success the ZorelPage tab is brought to the front.
    EXPECT_EQ(tabs()->currentWidget(), the("ZorelPage"));
    EXPECT_TRUE(webUpdateTabVisible());
    EXPECT_TRUE(the("ftpbox")->isEnabled());
    ASSERT_EQ(person.announcements.size(), 1);
    EXPECT_EQ(person.announcements[0].message, QStringLiteral("See the film at the festival"));
    EXPECT_EQ(person.announcements[0].link, QStringLiteral("http://www.example.org/festival"));
    // The offscreen platform activates no window again after a modal one; the dialog's focus is where it
    // goes.
    EXPECT_EQ(form->focusWidget(), the("OKButton"));
}

TEST_F(ControlFormWebUpdateTest, failureShowsItsReasonAndLeavesTheDialogAsItWas)
{
    Person person;
    person.closeProgress(Person::Close::CloseBox,
                         [](const QString& status, qint64) { return status.startsWith(kTryAgain); });
    open(server.url(QStringLiteral("/status/404")));
    const QString people = shown("ZorelPresentPeople");
    const stats::SettingsData defaults = store().snapshot();

    pressWebUpdate();

    ASSERT_FALSE(person.progressTexts.isEmpty());
    EXPECT_EQ(person.progressTexts.last(), kTryAgain + QStringLiteral("Not Found"));
    EXPECT_TRUE(person.announcements.isEmpty());
    // A failure stores no new defaults.
    EXPECT_EQ(store().snapshot().SettingDefaults, defaults.SettingDefaults);
    EXPECT_EQ(shown("ZorelPresentPeople"), people);
    // The typed host and the current tab stay as the person left them.
    EXPECT_EQ(shown("FtpHostEdit"), QStringLiteral("typed.example"));
    EXPECT_EQ(tabs()->currentWidget(), the("WebUpdateSheet"));
    EXPECT_EQ(form->focusWidget(), the("OKButton"));
}

// A rate that does not read as a number keeps the focus, so the press never reaches the button.
TEST_F(ControlFormWebUpdateTest, editThatMayNotBeLeftStopsTheUpdateBeforeAnythingIsApplied)
{
    Person person;
    open(server.url(QStringLiteral("/files/stats.txt")));
    tabs()->setCurrentWidget(the("TabSheet1"));
    retype("RateA", QStringLiteral("abc"));
    const stats::SettingsData stored = store().snapshot();
    // Records the text of each message box that appears and answers it.
    MessageBoxAnswerer boxes;

    pressWebUpdate();

    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please type in a valid number.")});
    EXPECT_EQ(person.progressDialogs, 0);
    // The server saw no request, so the fetch never started.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(store().snapshot().SettingValues, stored.SettingValues);
}

// Whether a run ends at once, changing nothing and leaving no thread behind, when the program is told to end
// while the run waits on a server that never answers.
bool programEndsCleanlyDuringAStalledTransfer()
{
    // Its own proxy, server and snapshot, since the process that runs this has no fixture.
    platform::FakeSystemProxy proxy;
    const platform::ScopedService<platform::SystemProxy> proxyService{proxy};
    const TestHttpServer server;
    Person person;
    setAddress(server.url(QStringLiteral("/hang")));
    person.closeProgress(Person::Close::ProgramEnds, [&server](const QString& status, qint64) {
        return status == kLocated && !server.requests().isEmpty();
    });
    const stats::SettingsData before = store().snapshot();
    const int threadsBefore = threadsOfThisProcess();
    const bool result = dialogs::runInteractiveWebUpdate(nullptr);
    // True only if the run failed, the person did close it, it ended within 5 s, no thread was
    // left and no setting value changed.
    return !result && person.closedProgress && person.sinceClosing.elapsed() < 5000 &&
           threadsOfThisProcess() == threadsBefore &&
           store().snapshot().SettingValues == before.SettingValues;
}

// In a process of its own, since once a program has been told to end no event loop of it runs again; and
// without a fixture, whose servers would outlive the process that ends.
TEST(InteractiveWebUpdateEnd, programEndingDuringAStalledTransferEndsItAtOnce)
{
    // The threadsafe style runs the child as a fresh run of the test binary rather than as a fork
    // of a process that already has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Leaves at once, as what remains of the program would.
    EXPECT_EXIT(std::_Exit(programEndsCleanlyDuringAStalledTransfer() ? 0 : 1), testing::ExitedWithCode(0),
                "");
}

} // namespace
