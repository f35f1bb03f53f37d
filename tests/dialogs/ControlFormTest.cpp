/*
 * Tests TControlForm, the settings dialog, through the SettingsStore singleton. Each test resets
 * the store, opens a fresh shown and active form with FakeWebBrowser and FakeApplication
 * installed, and drives it as a user does. The helpers first switch to the tab page holding a
 * control, then focus it and type. Results are read from the store, from message boxes caught by
 * MessageBoxAnswerer, from where the focus lands, and from what the installed services recorded.
 * Typing the hidden word reveals the Web Update tab. A derived fixture exercises that tab's export
 * and FTP upload against a local FTP server, with a temporary folder and a FakeSaveFileDialog.
 */
#include "dialogs/ControlForm.h"
#include "controls/EtchedGroupBox.h"
#include "controls/MaskedEdit.h"
#include "controls/QenHotLabel.h"
#include "dialogs/TypedKeys.h"
#include "netupdate/StatsFile.h"
#include "platform/Service.h"
#include "platform/fakes/FakeRegistry.h"
#include "platform/fakes/FakeSaveFileDialog.h"
#include "platform/fakes/FakeSystem.h"
#include "platform/fakes/FakeWebBrowser.h"
#include "stats/SettingsStore.h"
#include "tests/netupdate/FtpTestSupport.h"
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
#include <QGroupBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using controls::MaskedEdit;
using dialogs::TControlForm;
using stats::SettingsStore;

namespace {

const QString kInvalidNumber = QStringLiteral("Please type in a valid number.");

class ControlFormTest : public ::testing::Test {
protected:
    // The store is one object for the whole process, so without this each test would see values
    // left by the one before.
    void SetUp() override { SettingsStore::instance().reset(); }

    TControlForm& open()
    {
        // Assigning the new form destroys the previous one, so each open() starts from a new
        // dialog.
        form = std::make_unique<TControlForm>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }

    template <class Control = QWidget>
    Control* the(const QString& objectName) const
    {
        return control<Control>(*form, objectName);
    }
    MaskedEdit* edit(const QString& objectName) const { return the<MaskedEdit>(objectName); }
    MaskedEdit* settingEdit(int index) const
    {
        // The names must follow the SettingIndex order, so settingEdit(i) gives the edit for
        // setting i.
        static const std::array<const char*, stats::SettingCount> names = {
            "WorldPresentPeople", "WorldPresentDate", "RateA",           "RateDecay",
            "ZorelPresentPeople", "ZorelPresentDate", "ZorelGrowthEdit", "ScreenSaverMsg",
            "UpdateMsg",          "UpdateWeb",        "WebUpdateSrcEdit"};
        return edit(QString::fromLatin1(names[index]));
    }
    QTabWidget* tabs() const { return the<QTabWidget>(QStringLiteral("PageControl1")); }
    QWidget* currentPage() const { return tabs()->currentWidget(); }
    bool webUpdateTabVisible() const { return tabs()->isTabVisible(tabs()->indexOf(the("WebUpdateSheet"))); }

    void showPageOf(QWidget* control) const
    {
        // Walks up from the control through its ancestors and selects whichever ancestor is a page
        // of the tabs, so a control nested in a group box still gets its page shown.
        for (QWidget* page = control; page; page = page->parentWidget()) {
            if (tabs()->indexOf(page) >= 0)
                tabs()->setCurrentWidget(page);
        }
    }

    // Types into the control as a user does: the control has the focus.
    void typeInto(QWidget* control, const QString& text) const
    {
        showPageOf(control);
        control->setFocus();
        QTest::keyClicks(control, text);
    }

    // Replaces the edit's whole text by typing.
    void retype(QLineEdit* control, const QString& text) const
    {
        showPageOf(control);
        control->setFocus();
        // Selecting everything and pressing Delete empties the edit before typing; typing an empty
        // text then leaves it empty.
        control->selectAll();
        QTest::keyClick(control, Qt::Key_Delete);
        QTest::keyClicks(control, text);
    }

    // Typed into whatever has the focus, since the word counts wherever it is typed.
    void revealWebUpdateTab() const { QTest::keyClicks(form->focusWidget(), QStringLiteral("reroridiz")); }

    bool focusIsBackIn(QWidget* editor) const
    {
        // Polls until the editor has the focus again, and returns false if qWaitFor's default time
        // runs out first.
        return QTest::qWaitFor([editor] { return QApplication::focusWidget() == editor; });
    }

    platform::FakeWebBrowser browser;
    platform::ScopedService<platform::WebBrowser> useBrowser{browser};
    platform::FakeApplication application;
    platform::ScopedService<platform::Application> useApplication{application};
    // Declared last, so the form is destroyed before the services it uses are uninstalled.
    std::unique_ptr<TControlForm> form;
};

TEST_F(ControlFormTest, freshDialogShowsTheFilmPageWithTheWebUpdateTabHiddenAndTheFtpGroupDisabled)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ZOREL Film Stats - Control Panel"));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->parent(), nullptr);
    // Opening the form asks the application service once, to hide from the taskbar.
    EXPECT_EQ(application.taskbarVisibility, QList<bool>{false});

    QStringList titles;
    for (int i = 0; i < tabs()->count(); ++i)
        titles << tabs()->tabText(i);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("World Population"), QStringLiteral("ZOREL Film Viewers"),
                                   QStringLiteral("Message"), QStringLiteral("Web Update")}));
    EXPECT_EQ(currentPage(), the("ZorelPage"));
    EXPECT_FALSE(webUpdateTabVisible());
    EXPECT_FALSE(the("ftpbox")->isEnabled());
    for (const char* name :
         {"BitBtn5", "FtpHostEdit", "FtpPortEdit", "FtpUserIDEdit", "FTPPasswordEdit", "FTPDirEdit"})
        EXPECT_FALSE(the(QString::fromLatin1(name))->isEnabled()) << name;
    auto* password = the<QLineEdit>(QStringLiteral("FTPPasswordEdit"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password), '*');
    EXPECT_TRUE(password->text().isEmpty());

    // Pixels, at any screen resolution.
    expectLaidOutAsTheFormSays(*form, FormFile(QStringLiteral("dialogs/ControlForm.ui")));
    expectLabelsShowTheirWholeText(*form);

    EXPECT_EQ(form->font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_EQ(edit("ZorelPresentDate")->font().pixelSize(), 13);
    EXPECT_EQ(edit("RateA")->font().pixelSize(), 11);
    EXPECT_EQ(the<QToolButton>(QStringLiteral("BitBtn2"))->text(), QStringLiteral("Save \"webstats.txt\""));
    EXPECT_EQ(the<QToolButton>(QStringLiteral("SpeedButton1"))->toolTip(),
              QStringLiteral("Click to launch Web browser"));
    auto* link = the<controls::TQenHotLabel>(QStringLiteral("weblink"));
    EXPECT_EQ(link->text(), stats::WebSiteHost);
    EXPECT_EQ(link->WebLink(), stats::WebSiteHost);
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->FontColor(), QColor(0, 0, 128));
}

TEST_F(ControlFormTest, tabKeyGoesFromOkThroughTheButtonsToTheTabs)
{
    open();
    // After open() the focus starts on OK; five Tab presses record the next five stops.
    QList<QWidget*> order{QApplication::focusWidget()};
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    EXPECT_EQ(order, (QList<QWidget*>{the("OKButton"), the("CancelButton"), the("ApplyButton"),
                                      the("Button1"), the("Button2"), tabs()->tabBar()}));
}

struct EnterCase {
    const char* focused;
    Qt::Key key;
    bool stored;
    bool closed;
};

// No button is the default: Enter presses the button that has the focus, and nothing elsewhere.
TEST_F(ControlFormTest, enterPressesTheFocusedButtonOnly)
{
    // Return in the message edit or on the check box neither stores nor closes. Apply stores and
    // stays, Cancel closes without storing, and OK does both. Keypad Enter on Apply acts like
    // Return.
    const std::vector<EnterCase> cases = {
        {"ScreenSaverMsg", Qt::Key_Return, false, false}, {"AutoCheckBox", Qt::Key_Return, false, false},
        {"ApplyButton", Qt::Key_Return, true, false},     {"ApplyButton", Qt::Key_Enter, true, false},
        {"CancelButton", Qt::Key_Return, false, true},    {"OKButton", Qt::Key_Return, true, true},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(std::string(c.focused) + (c.key == Qt::Key_Enter ? " Enter" : " Return"));
        SettingsStore::instance().reset();
        open();
        typeInto(edit("ScreenSaverMsg"), QStringLiteral("Changed"));
        QWidget* focused = the(QString::fromLatin1(c.focused));
        focused->setFocus();
        // A keypad Enter arrives with the keypad modifier, so it is sent that way.
        QTest::keyClick(focused, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(SettingsStore::instance().settingValue(stats::ScreenSaverMsg) !=
                      stats::BuiltInDefault(stats::ScreenSaverMsg),
                  c.stored);
        EXPECT_EQ(form->isVisible(), !c.closed);
        // The check box starts checked and is not toggled by Return.
        EXPECT_TRUE(the<QCheckBox>(QStringLiteral("AutoCheckBox"))->isChecked());
    }
    for (QPushButton* button : form->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    open();
    showPageOf(the("BitBtn4"));
    retype(edit("ZorelGrowthEdit"), QStringLiteral("9999"));
    the("BitBtn4")->setFocus();
    // Return on the World page's defaults button presses it, so the growth edit gets its built-in
    // default back in place of 9999.
    QTest::keyClick(the("BitBtn4"), Qt::Key_Return);
    EXPECT_EQ(edit("ZorelGrowthEdit")->value(), stats::BuiltInDefault(stats::ZorelGrowthPerSecond));
}

struct StoredCase {
    stats::SettingIndex index;
    QString text;
};

TEST_F(ControlFormTest, okWithoutChangesLeavesEveryStoredTextAsItWas)
{
    // Several of these texts are ones the edits' masks would not produce: a comma as decimal
    // point, spaces, an empty text, control characters and non-Latin text, 40000 characters, a
    // non-web address and a path. OK without any change must still store each one unchanged.
    const std::vector<StoredCase> cases = {
        {stats::WorldPresentPeople, QStringLiteral("123,456,789,012")},
        {stats::WorldPresentDate, QStringLiteral("10-12-1999")},
        {stats::WorldPresentRate, QStringLiteral(" 1,28 ")},
        {stats::WorldYearlyRateDecay, QString()},
        {stats::ZorelPresentPeople, QStringLiteral("3397912668")},
        {stats::ZorelPresentDate, QStringLiteral("4/1/2000")},
        {stats::ZorelGrowthPerSecond, QStringLiteral("25.5")},
        {stats::ScreenSaverMsg,
         QStringLiteral(
             "Zorel \u00e0 Z\u00fcrich \u2014 \u201cfilm\u201d \u4e16\u754c <b>x</b>\nline two\x01\t")},
        {stats::UpdateMsg, QString(40000, QLatin1Char('m'))},
        {stats::UpdateUrl, QStringLiteral("file:///etc/passwd")},
        {stats::WebUpdateUrl, QStringLiteral("C:\\srv\\webstats.txt")},
    };
    for (const StoredCase& c : cases)
        SettingsStore::instance().setSettingValue(c.index, c.text);
    // modify() changes the stored data in place; the port "21x" is not a number.
    SettingsStore::instance().modify([](stats::SettingsData& data) {
        data.AutoWebUpdate = 0;
        data.Ftp = {QStringLiteral("ftp.example.org"), QStringLiteral("21x"), QStringLiteral("\u00e9diteur"),
                    QStringLiteral("/pub//stats/")};
    });
    const stats::SettingsData before = SettingsStore::instance().snapshot();
    open();
    for (const StoredCase& c : cases)
        EXPECT_EQ(settingEdit(c.index)->value(), c.text) << c.index;

    clickThroughWindow(the("OKButton"));
    EXPECT_FALSE(form->isVisible());
    const stats::SettingsData after = SettingsStore::instance().snapshot();
    for (const StoredCase& c : cases)
        EXPECT_EQ(after.SettingValues[c.index], c.text) << c.index;
    EXPECT_EQ(after.AutoWebUpdate, 0);
    EXPECT_EQ(after.DisplayImages, 1);
    // The FTP fields, including the non-numeric port, come back as they were stored.
    EXPECT_EQ(after.Ftp, before.Ftp);
}

struct LeaveCase {
    const char* what;
    stats::SettingIndex index;
    QString stored;
    int cursor;
    int backspaces;
    QString typed;
    // Empty when the edit may be left.
    QString refusal;
    QString applied;
};

// Alt+O presses OK with the focus still in the edit: an edit that could not be left by a click on OK is not
// applied either, and a figure is never stored with a blank position or as anything the saver cannot read.
TEST_F(ControlFormTest, altOAppliesAndClosesOnlyWhenTheEditWithTheFocusMayBeLeft)
{
    const QString blankDigits =
        QStringLiteral("Every digit of this value must be filled in. Type the missing "
                       "digits, or press Esc to restore the value as it was.");
    // In "3,397,912,668" cursor 4 stands before the 7, and one Backspace blanks the 9 at position
    // 3, which leaves a blank digit. A 16th digit typed at the end of a full figure is accepted
    // and stored as typed. "50" typed after "25" fills the growth mask to "25.50".
    const std::vector<LeaveCase> cases = {
        {"blank digit",
         stats::ZorelPresentPeople,
         QStringLiteral("3,397,912,668"),
         4,
         1,
         {},
         blankDigits,
         {}},
        {"rate",
         stats::WorldPresentRate,
         QStringLiteral("1.5"),
         3,
         0,
         QStringLiteral("x"),
         kInvalidNumber,
         {}},
        {"more digits than the mask has",
         stats::ZorelPresentPeople,
         QStringLiteral("123,456,789,012"),
         15,
         0,
         QStringLiteral("3"),
         {},
         QStringLiteral("123,456,789,0123")},
        {"figure beside the mask",
         stats::WorldPresentPeople,
         QStringLiteral("123,456,789,012"),
         15,
         0,
         QStringLiteral("x"),
         kInvalidNumber,
         {}},
        {"date beside the mask",
         stats::ZorelPresentDate,
         QStringLiteral("12/31/19999"),
         11,
         0,
         QStringLiteral("-"),
         QStringLiteral("Please type in a valid date."),
         {}},
        {"growth laid into the mask",
         stats::ZorelGrowthPerSecond,
         QStringLiteral("25"),
         2,
         0,
         QStringLiteral("50"),
         {},
         QStringLiteral("25.50")},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore::instance().reset();
        SettingsStore::instance().setSettingValue(c.index, c.stored);
        open();
        MaskedEdit* changed = settingEdit(c.index);
        showPageOf(changed);
        changed->setFocus();
        changed->setCursorPosition(c.cursor);
        for (int i = 0; i < c.backspaces; ++i)
            QTest::keyClick(changed, Qt::Key_Backspace);
        QTest::keyClicks(changed, c.typed);
        MessageBoxAnswerer boxes;
        // Alt+O is OK's shortcut, pressed while the changed edit still has the focus.
        QTest::keyClick(changed, Qt::Key_O, Qt::AltModifier);
        // The shortcut shows the button pressed for a moment before it acts.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible() || !boxes.texts.isEmpty(); }));
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(boxes.texts.isEmpty());
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(SettingsStore::instance().settingValue(c.index), c.applied);
        } else {
            EXPECT_EQ(boxes.texts, QStringList{c.refusal});
            EXPECT_TRUE(form->isVisible());
            EXPECT_TRUE(focusIsBackIn(changed));
            // A refused edit stores nothing, so the store keeps the text it had before.
            EXPECT_EQ(SettingsStore::instance().settingValue(c.index), c.stored);
        }
    }
}

// Only a move of the focus asks the edit.
TEST_F(ControlFormTest, clickThatTakesNoFocusLeavesAnInvalidRateUnaskedAndActs)
{
    open();
    MaskedEdit* rate = edit("RateA");
    retype(rate, QStringLiteral("abc"));
    // The rate edit sits directly in an EtchedGroupBox, whose caption is clicked below.
    auto* group = qobject_cast<controls::EtchedGroupBox*>(rate->parentWidget());
    ASSERT_NE(group, nullptr);
    MessageBoxAnswerer boxes;
    // The image, the page background, the group caption and the link take no focus, so the invalid
    // rate is not checked. The link still hands its address to the browser service.
    clickThroughWindow(the("Image1"));
    clickThroughWindow(the("TabSheet1"), {20, 200});
    clickThroughWindow(group, group->captionRect().center());
    clickThroughWindow(the("weblink"));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), rate);
    EXPECT_EQ(browser.asked, QStringList{stats::WebSiteHost});

    // RateDecay takes the focus, so the rate is checked: one message, and the focus goes back to
    // the rate.
    clickThroughWindow(the("RateDecay"));
    EXPECT_EQ(boxes.texts, QStringList{kInvalidNumber}) << "a click that moves the focus";
    EXPECT_TRUE(focusIsBackIn(rate));
}

TEST_F(ControlFormTest, everyControlStandsInsideItsParentAndClearOfGroupCaptions)
{
    open();
    const auto expectInside = [](const QWidget& parent, const QRect& area) {
        // Direct children only; each level is checked against its own parent's rectangle.
        for (QWidget* control : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_TRUE(area.contains(control->geometry()));
        }
    };
    expectInside(*form, form->rect());
    // A page is as large as the tab widget's area for pages, shown or not.
    for (int i = 0; i < tabs()->count(); ++i)
        expectInside(*tabs()->widget(i), tabs()->widget(i)->parentWidget()->rect());

    const QList<QGroupBox*> groups = form->findChildren<QGroupBox*>();
    EXPECT_EQ(groups.size(), 5);
    for (QGroupBox* box : groups) {
        SCOPED_TRACE(box->title().toStdString());
        auto* group = qobject_cast<controls::EtchedGroupBox*>(box);
        ASSERT_NE(group, nullptr);
        // Inside the etched lines, which are two pixels wide.
        const QRect inside = group->rect().adjusted(2, group->frameTop() + 2, -2, -2);
        for (QWidget* control : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            SCOPED_TRACE(control->metaObject()->className());
            EXPECT_TRUE(inside.contains(control->geometry()));
            EXPECT_FALSE(control->geometry().intersects(group->captionRect()));
        }
    }
}

TEST_F(ControlFormTest, hiddenWordRevealsAndSelectsTheWebUpdateTabWhereverItIsTyped)
{
    open();
    MaskedEdit* message = edit("ScreenSaverMsg");
    retype(message, QString());
    // A capital first letter does not count as the word.
    typeInto(message, QStringLiteral("Reroridiz"));
    EXPECT_FALSE(webUpdateTabVisible()) << "upper-case first letter";
    typeInto(message, QStringLiteral("rerx"));
    // The Backspace breaks the run, so "rer" plus "oridiz" spells the word in the edit but does
    // not reveal the tab.
    QTest::keyClick(message, Qt::Key_Backspace);
    QTest::keyClicks(message, QStringLiteral("oridiz"));
    EXPECT_FALSE(webUpdateTabVisible()) << "a corrected typing mistake";

    typeInto(message, QStringLiteral("reroridiz"));
    EXPECT_TRUE(webUpdateTabVisible());
    EXPECT_EQ(currentPage(), the("WebUpdateSheet"));
    // The edit holds all three attempts, "Reroridiz", "reroridiz" after the Backspace, and
    // "reroridiz": the typed word is watched, not taken away from the edit.
    EXPECT_EQ(message->value(), QStringLiteral("Reroridizreroridizreroridiz")) << "the edit got every letter";

    tabs()->setCurrentWidget(the("TabSheet1"));
    // Typed on OK with another page selected, the word selects the Web Update page again.
    typeInto(the("OKButton"), QStringLiteral("reroridiz"));
    EXPECT_EQ(currentPage(), the("WebUpdateSheet")) << "typed again";
    // TypedKeys::process() keeps keys across the whole process; its text ends with the last two
    // words typed.
    EXPECT_TRUE(dialogs::TypedKeys::process().text().endsWith(QStringLiteral("reroridizreroridiz")));
}

struct WordKeyCase {
    Qt::Key key;
    // What the key carries on X11.
    QString text;
    bool revealed;
};

// Only keys that type a character count: Backspace types one, Delete and the arrows do not.
TEST_F(ControlFormTest, keysThatTypeNoCharacterLeaveTheHiddenWordWhole)
{
    // Delete carries the character 0x7f yet counts as typing nothing, so the word stays whole;
    // Backspace carries 0x08 and breaks it.
    const std::vector<WordKeyCase> cases = {
        {Qt::Key_Delete, QString(QChar(0x7f)), true},
        {Qt::Key_Left, {}, true},
        {Qt::Key_Home, {}, true},
        {Qt::Key_Backspace, QString(QChar(0x08)), false},
    };
    for (const WordKeyCase& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        open();
        MaskedEdit* message = edit("ScreenSaverMsg");
        typeInto(message, QStringLiteral("rero"));
        QTest::sendKeyEvent(QTest::Click, message, c.key, c.text, Qt::NoModifier);
        QTest::keyClicks(message, QStringLiteral("ridiz"));
        EXPECT_EQ(webUpdateTabVisible(), c.revealed);
    }
}

TEST_F(ControlFormTest, hiddenWordCountsAcrossDialogsButEachDialogStartsWithTheTabHidden)
{
    open();
    // "-rerori" here and "diz" in the next dialog complete the word across the two dialogs.
    typeInto(the("OKButton"), QStringLiteral("-rerori"));
    form->reject();
    open();
    EXPECT_FALSE(webUpdateTabVisible());
    typeInto(the("CancelButton"), QStringLiteral("diz"));
    EXPECT_TRUE(webUpdateTabVisible());
}

struct DefaultCase {
    const char* button;
    QList<stats::SettingIndex> indexes;
};

TEST_F(ControlFormTest, defaultButtonsBringBackTheStoredDefaultsAndCancelKeepsTheValues)
{
    // Defaults as a web update leaves them: neither the built-in ones nor the values.
    const std::array<QString, stats::SettingCount> webDefaults = {
        QStringLiteral("7,000,000,001"),
        QStringLiteral("01/02/2023"),
        QStringLiteral("0.9"),
        QStringLiteral("-0.01"),
        QStringLiteral("4,000,000,002"),
        QStringLiteral("03/04/2023"),
        QStringLiteral("31.50"),
        QStringLiteral("From the web"),
        QStringLiteral("Web news"),
        QStringLiteral("http://example.org"),
        QStringLiteral("http://example.org/webstats.txt"),
    };
    SettingsStore::instance().modify(
        [&webDefaults](stats::SettingsData& data) { data.SettingDefaults = webDefaults; });
    const stats::SettingsData before = SettingsStore::instance().snapshot();
    open();
    revealWebUpdateTab();
    const std::vector<DefaultCase> cases = {
        {"BitBtn1",
         {stats::WorldPresentPeople, stats::WorldPresentDate, stats::WorldPresentRate,
          stats::WorldYearlyRateDecay}},
        {"BitBtn4", {stats::ZorelPresentPeople, stats::ZorelPresentDate, stats::ZorelGrowthPerSecond}},
        {"BitBtn3", {stats::ScreenSaverMsg}},
        {"BitBtn6", {stats::UpdateMsg, stats::UpdateUrl, stats::WebUpdateUrl}},
    };
    QList<stats::SettingIndex> restored;
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.button);
        QWidget* button = the(QString::fromLatin1(c.button));
        showPageOf(button);
        clickThroughWindow(button);
        restored += c.indexes;
        // After each button, only the settings restored so far show web defaults; the others still
        // show built-in defaults, as the reset left them.
        for (int i = 0; i < stats::SettingCount; ++i) {
            const bool isRestored = restored.contains(static_cast<stats::SettingIndex>(i));
            EXPECT_EQ(settingEdit(i)->value(), isRestored ? webDefaults[i] : stats::BuiltInDefault(i)) << i;
        }
    }
    EXPECT_TRUE(the<QCheckBox>(QStringLiteral("AutoCheckBox"))->isChecked());

    clickThroughWindow(the("CancelButton"));
    EXPECT_FALSE(form->isVisible());
    // Cancel stores none of the restored defaults.
    EXPECT_EQ(SettingsStore::instance().snapshot().SettingValues, before.SettingValues);
}

TEST_F(ControlFormTest, applyThenCancelKeepsWhatWasAppliedAndTheRegistryGetsItAtExit)
{
    open();
    retype(edit("ScreenSaverMsg"), QStringLiteral("Applied"));
    // Unchecking AllowMsgCheck before Apply is stored as "0". Unchecking AutoCheckBox after Apply
    // is cancelled, so AutoWebUpdate stays "1".
    the<QCheckBox>(QStringLiteral("AllowMsgCheck"))->setChecked(false);
    clickThroughWindow(the("ApplyButton"));
    retype(edit("ScreenSaverMsg"), QStringLiteral("Not applied"));
    the<QCheckBox>(QStringLiteral("AutoCheckBox"))->setChecked(false);
    clickThroughWindow(the("CancelButton"));
    EXPECT_FALSE(form->isVisible());

    platform::FakeRegistry registry;
    // SaveSettings writes the store into the registry given, here a FakeRegistry that can be read
    // back.
    SettingsStore::instance().SaveSettings(registry);
    EXPECT_EQ(
        registry.get(platform::RegistryRoot::CurrentUser, stats::ValuesKey, QStringLiteral("ScreenSaverMsg")),
        QStringLiteral("Applied"));
    EXPECT_EQ(registry.get(platform::RegistryRoot::CurrentUser, stats::OptionsKey,
                           QStringLiteral("AllowMsgUpdate")),
              QStringLiteral("0"));
    EXPECT_EQ(
        registry.get(platform::RegistryRoot::CurrentUser, stats::OptionsKey, QStringLiteral("AutoWebUpdate")),
        QStringLiteral("1"));
}

TEST_F(ControlFormTest, ftpFieldsReachTheStoreOnEveryWayOfClosingButThePasswordNever)
{
    const QString password = QStringLiteral("s3cret-Pa55");
    const std::vector<std::pair<const char*, std::function<void(TControlForm&)>>> ways = {
        {"Cancel", [this](TControlForm&) { clickThroughWindow(the("CancelButton")); }},
        {"Esc", [](TControlForm& f) { QTest::keyClick(f.focusWidget(), Qt::Key_Escape); }},
        {"close box", [](TControlForm& f) { f.close(); }},
        {"OK", [this](TControlForm&) { clickThroughWindow(the("OKButton")); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        SettingsStore::instance().reset();
        open();
        revealWebUpdateTab();
        // As the first export of the statistics file leaves the group.
        the("ftpbox")->setEnabled(true);
        retype(edit("FtpHostEdit"), QStringLiteral("ftp.example.org"));
        retype(edit("FtpPortEdit"), QStringLiteral("2121"));
        retype(edit("FtpUserIDEdit"), QStringLiteral("uploader"));
        retype(edit("FTPDirEdit"), QStringLiteral("/pub//stats/"));
        typeInto(the("FTPPasswordEdit"), password);
        retype(edit("UpdateMsg"), QStringLiteral("Typed, not applied"));
        close(*form);
        EXPECT_FALSE(form->isVisible());

        const stats::SettingsData stored = SettingsStore::instance().snapshot();
        EXPECT_EQ(stored.Ftp, (stats::FtpFields{QStringLiteral("ftp.example.org"), QStringLiteral("2121"),
                                                QStringLiteral("uploader"), QStringLiteral("/pub//stats/")}));
        const bool applied = QString::fromLatin1(way) == QStringLiteral("OK");
        // Only OK applies the typed message; the FTP fields above are stored whichever way the
        // dialog closes.
        EXPECT_EQ(stored.SettingValues[stats::UpdateMsg] == QStringLiteral("Typed, not applied"), applied);
        platform::FakeRegistry registry;
        SettingsStore::instance().SaveSettings(registry);
        for (const QString& written : registry.writeLog()) {
            for (const auto root :
                 {platform::RegistryRoot::CurrentUser, platform::RegistryRoot::LocalMachine}) {
                // Each logged write splits at '|' into three parts, with the key and the value
                // name as the second and third. Both roots are read so the password is looked for
                // wherever that key and name were written.
                const QStringList parts = written.split(QLatin1Char('|'));
                ASSERT_EQ(parts.size(), 3);
                EXPECT_FALSE(registry.get(root, parts[1], parts[2]).contains(password));
            }
        }
    }
}

struct RateCase {
    QString typed;
    bool valid;
};

class ControlFormRateTest : public ControlFormTest, public ::testing::WithParamInterface<QLocale::Language> {
protected:
    void SetUp() override
    {
        ControlFormTest::SetUp();
        // The locale is a process-wide default, so TearDown sets it back to the system's.
        QLocale::setDefault(QLocale(GetParam()));
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

// A click elsewhere while a rate does not read as a number: one message, the focus back, and the clicked
// button does nothing. "." always separates the decimals, the user's regional separator too.
TEST_P(ControlFormRateTest, rateEditsMayBeLeftOnlyWithANumber)
{
    // Only German uses a comma for decimals, so "1,5" reads as a number just there.
    const bool comma = GetParam() == QLocale::German;
    const std::vector<RateCase> cases = {
        {QStringLiteral("-0.5"), true},
        {QStringLiteral("1e-3"), true},
        {QStringLiteral("  -0.5  "), true},
        {QStringLiteral(" 1E+3 "), true},
        {QStringLiteral("1,5"), comma},
        {QStringLiteral("-0,25e2"), comma},
        {QString(), false},
        {QStringLiteral("abc"), false},
        {QStringLiteral("1.5.0"), false},
        {QStringLiteral("1,5,0"), false},
        {QStringLiteral("e3"), false},
        {QStringLiteral("1 000"), false},
    };
    open();
    for (const char* name : {"RateA", "RateDecay"}) {
        for (const RateCase& c : cases) {
            SCOPED_TRACE(std::string(name) + " '" + c.typed.toStdString() + "'");
            SettingsStore::instance().reset();
            MaskedEdit* rate = edit(QString::fromLatin1(name));
            retype(rate, c.typed);
            MessageBoxAnswerer boxes;
            // Apply takes the focus, so the rate is checked before anything is applied.
            clickThroughWindow(the("ApplyButton"));
            const stats::SettingIndex index = rate->objectName() == QStringLiteral("RateA")
                                                  ? stats::WorldPresentRate
                                                  : stats::WorldYearlyRateDecay;
            if (c.valid) {
                EXPECT_TRUE(boxes.texts.isEmpty());
                EXPECT_EQ(SettingsStore::instance().settingValue(index), c.typed);
            } else {
                EXPECT_EQ(boxes.texts, QStringList{kInvalidNumber});
                EXPECT_TRUE(focusIsBackIn(rate));
                EXPECT_EQ(rate->value(), c.typed);
                EXPECT_EQ(SettingsStore::instance().settingValue(index), stats::BuiltInDefault(index));
            }
            // Puts a valid value back, so the next case's focus move away from this edit is not
            // refused.
            retype(rate, QStringLiteral("0"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DecimalSeparators, ControlFormRateTest,
                         ::testing::Values(QLocale::English, QLocale::German), [](const auto& separator) {
                             // Names the instances by separator, for example
                             // DecimalSeparators/ControlFormRateTest.rateEditsMayBeLeftOnlyWithANumber/Comma.
                             return separator.param == QLocale::German ? "Comma" : "Point";
                         });

TEST_F(ControlFormTest, changedMaskedEditWithBlankDigitsCannotBeLeft)
{
    open();
    MaskedEdit* date = edit("ZorelPresentDate");
    // "1231" fills only part of the date mask and leaves the year blank.
    retype(date, QStringLiteral("1231"));
    MessageBoxAnswerer boxes;
    clickThroughWindow(the("OKButton"));
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(focusIsBackIn(date));
    EXPECT_EQ(SettingsStore::instance().settingValue(stats::ZorelPresentDate),
              stats::BuiltInDefault(stats::ZorelPresentDate));
}

TEST_F(ControlFormTest, browserButtonsAndTheLinkOpenOnlyWebAddresses)
{
    open();
    revealWebUpdateTab();
    retype(edit("WebUpdateSrcEdit"), QStringLiteral("file:///etc/passwd"));
    clickThroughWindow(the("SpeedButton2"));
    retype(edit("UpdateWeb"), QStringLiteral("https://example.org/news"));
    clickThroughWindow(the("SpeedButton1"));
    clickThroughWindow(the("weblink"));
    EXPECT_EQ(browser.asked, (QStringList{QStringLiteral("file:///etc/passwd"),
                                          QStringLiteral("https://example.org/news"), stats::WebSiteHost}));
    EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/news")),
                                           QUrl(QStringLiteral("http://") + stats::WebSiteHost)}));
}

TEST_F(ControlFormTest, aboutButtonShowsTheAboutBoxModallyAndGivesTheFocusBackToOk)
{
    open();
    QString shownTitle;
    bool modal = false;
    // The zero timer fires inside the about box's modal event loop, while it is shown.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        shownTitle = box->windowTitle();
        modal = box->isModal() && box->parentWidget() == form.get();
        static_cast<QDialog*>(box)->accept();
    });
    clickThroughWindow(the("Button1"));
    EXPECT_EQ(shownTitle, QStringLiteral("About..."));
    EXPECT_TRUE(modal);
    // The offscreen platform activates no window again after a modal one; the dialog's focus is where it
    // goes.
    EXPECT_EQ(form->focusWidget(), the("OKButton"));
}

// The two tools of the Web Update tab against a real FTP server: the statistics file written from the edits,
// and its upload.
class ControlFormWebUpdateToolsTest : public ControlFormTest {
protected:
    TControlForm& openWebUpdateTab()
    {
        open();
        revealWebUpdateTab();
        return *form;
    }

    QString exportedPath(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // The save dialog gives `chosen`, or is cancelled when it is nothing.
    void exportTo(const std::optional<QString>& chosen)
    {
        // nullopt makes the save dialog report a cancel.
        saveDialog.answer = chosen;
        clickThroughWindow(the("BitBtn2"));
    }

    void fillFtpGroup(const TestFtpServer& server, const QString& password, const QString& directory) const
    {
        const FtpServerOptions account;
        retype(edit("FtpHostEdit"), QStringLiteral("127.0.0.1"));
        retype(edit("FtpPortEdit"), QString::number(server.port()));
        retype(edit("FtpUserIDEdit"), account.user);
        retype(the<QLineEdit>(QStringLiteral("FTPPasswordEdit")), password);
        retype(edit("FTPDirEdit"), directory);
    }

    bool uploadEnded() const
    {
        // BitBtn5 stays disabled while an upload runs; waits up to 20 seconds for it to be enabled
        // again.
        return QTest::qWaitFor([this] { return the("BitBtn5")->isEnabled(); }, 20'000);
    }

    QTemporaryDir folder;
    platform::FakeSaveFileDialog saveDialog;
    platform::ScopedService<platform::SaveFileDialog> useSaveDialog{saveDialog};
};

TEST_F(ControlFormWebUpdateToolsTest, exportWritesWhatTheEditsShowAndUnlocksTheFtpGroupButNotTheStore)
{
    // A line break would end the value's line in the file; it is written as the edit shows it, a blank.
    SettingsStore::instance().setSettingValue(stats::UpdateMsg, QStringLiteral("News\r\nmore"));
    openWebUpdateTab();
    const QString typed = QStringLiteral("Typed, not applied");
    retype(edit("ScreenSaverMsg"), typed);
    stats::SettingTable shown;
    // The expected table holds built-in defaults except for the typed message and the update
    // message as the edit shows it.
    for (int index = 0; index < stats::SettingCount; ++index)
        shown[index] = stats::BuiltInDefault(index);
    shown[stats::ScreenSaverMsg] = typed;
    shown[stats::UpdateMsg] = QStringLiteral("News  more");
    showPageOf(the("BitBtn2"));
    exportTo(exportedPath(QStringLiteral("stats.txt")));

    EXPECT_EQ(contentOf(exportedPath(QStringLiteral("stats.txt"))), netupdate::StatsFileText(shown));
    EXPECT_TRUE(the("ftpbox")->isEnabled());
    for (QWidget* inside : the("ftpbox")->findChildren<QWidget*>())
        EXPECT_TRUE(inside->isEnabled()) << inside->objectName().toStdString();
    clickThroughWindow(the("CancelButton"));
    // The export does not apply: the store keeps the built-in message after Cancel.
    EXPECT_EQ(SettingsStore::instance().settingValue(stats::ScreenSaverMsg),
              stats::BuiltInDefault(stats::ScreenSaverMsg));
}

struct UnwrittenExportCase {
    const char* name;
    std::optional<QString> chosen;
    QStringList boxes;
};

TEST_F(ControlFormWebUpdateToolsTest, anExportThatWritesNothingLeavesTheFtpGroupDisabled)
{
    const QString unwritable = exportedPath(QStringLiteral("missing/stats.txt"));
    const std::vector<UnwrittenExportCase> cases = {
        {"cancelled", std::nullopt, {}},
        {"folder missing",
         unwritable,
         {QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(unwritable)}},
    };
    for (const UnwrittenExportCase& c : cases) {
        SCOPED_TRACE(c.name);
        openWebUpdateTab();
        MessageBoxAnswerer boxes;
        exportTo(c.chosen);
        EXPECT_EQ(boxes.texts, c.boxes);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(the("ftpbox")->isEnabled());
        // Nothing was written into the temporary folder in either case.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

TEST_F(ControlFormWebUpdateToolsTest, uploadStoresTheExportedFileAndSaysSoBeforeTheSessionEnds)
{
    TestFtpServer server;
    ASSERT_TRUE(QDir(server.home()).mkpath(QStringLiteral("pub/stats")));
    openWebUpdateTab();
    exportTo(exportedPath(QStringLiteral("stats.txt")));
    fillFtpGroup(server, FtpServerOptions().password, QStringLiteral("/pub//stats/"));
    // Edits made after the export are not in the file sent.
    retype(edit("UpdateMsg"), QStringLiteral("After the export"));
    QList<FtpCommand> whileDoneShows;
    // The callback runs while the "Done" box is shown, saving the commands the server had received
    // by then.
    MessageBoxAnswerer boxes([&] { whileDoneShows = server.commands(); });

    clickThroughWindow(the("BitBtn5"));
    EXPECT_FALSE(the("BitBtn5")->isEnabled());
    EXPECT_EQ(form->cursor().shape(), Qt::BusyCursor);
    ASSERT_TRUE(uploadEnded());

    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Done with ftp.")});
    const QByteArray stored = contentOf(server.home() + QStringLiteral("/pub/stats/stats.txt"));
    EXPECT_EQ(stored, contentOf(exportedPath(QStringLiteral("stats.txt"))));
    EXPECT_FALSE(stored.contains("After the export"));
    ASSERT_FALSE(whileDoneShows.isEmpty());
    // STOR is the last command received while the message shows, so the message comes before the
    // session's QUIT.
    EXPECT_EQ(whileDoneShows.last().command, QStringLiteral("STOR"));
    EXPECT_EQ(server.commands().last().command, QStringLiteral("QUIT"));
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(form->isVisible());
}

struct UploadFailureCase {
    const char* name;
    QString password;
    QString port; // the server's when empty
    QString failure;
};

TEST_F(ControlFormWebUpdateToolsTest, aFailedUploadShowsItsTextAndTheDialogKeepsItsState)
{
    const std::vector<UploadFailureCase> cases = {
        {"refused login", QStringLiteral("wrong"), {}, QStringLiteral("530 Authentication failed.")},
        {"port that is no number", FtpServerOptions().password, QStringLiteral("21x"),
         QStringLiteral("'21x' is not a valid integer value")},
    };
    TestFtpServer server;
    openWebUpdateTab();
    exportTo(exportedPath(QStringLiteral("webstats.txt")));
    for (const UploadFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty directory uploads into the server's home, where the file is then looked for.
        fillFtpGroup(server, c.password, QString());
        if (!c.port.isEmpty())
            retype(edit("FtpPortEdit"), c.port);
        MessageBoxAnswerer boxes;
        clickThroughWindow(the("BitBtn5"));
        ASSERT_TRUE(uploadEnded());
        ASSERT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.texts.isEmpty(); }));

        EXPECT_EQ(boxes.texts, QStringList{c.failure});
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(the("ftpbox")->isEnabled());
        // The password and user name stay as typed after the failure.
        EXPECT_EQ(the<QLineEdit>(QStringLiteral("FTPPasswordEdit"))->text(), c.password);
        EXPECT_EQ(edit("FtpUserIDEdit")->value(), FtpServerOptions().user);
        EXPECT_FALSE(QFile::exists(server.home() + QStringLiteral("/webstats.txt")));
    }
}

TEST_F(ControlFormWebUpdateToolsTest, closingTheDialogDuringAnUploadEndsItAtOnceWithoutAMessage)
{
    FtpServerOptions stalling;
    // The server never answers CWD, so the upload stalls there.
    stalling.muted = {QStringLiteral("CWD")};
    TestFtpServer server(stalling);
    openWebUpdateTab();
    exportTo(exportedPath(QStringLiteral("webstats.txt")));
    fillFtpGroup(server, stalling.password, QStringLiteral("pub"));
    MessageBoxAnswerer boxes;
    clickThroughWindow(the("BitBtn5"));
    // Waits up to 20 seconds for the stalled command to reach the server.
    ASSERT_TRUE(QTest::qWaitFor(
        [&server] { return namesOf(server.commands()).contains(QStringLiteral("CWD")); }, 20'000));

    QElapsedTimer elapsed;
    elapsed.start();
    clickThroughWindow(the("CancelButton"));
    // A short wait lets the cancel run before the form is destroyed.
    QTest::qWait(100);
    form.reset();

    EXPECT_LT(elapsed.elapsed(), 10'000);
    EXPECT_EQ(boxes.texts, QStringList());
    // The upload ended before any file was sent.
    EXPECT_FALSE(namesOf(server.commands()).contains(QStringLiteral("STOR")));
}

} // namespace
