#include "dialogs/ControlForm.h"
#include "controls/MaskedEdit.h"
#include "controls/QenHotLabel.h"
#include "dialogs/TypedKeys.h"
#include "platform/Service.h"
#include "platform/fakes/FakeRegistry.h"
#include "platform/fakes/FakeSystem.h"
#include "platform/fakes/FakeWebBrowser.h"
#include "stats/SettingsStore.h"
#include "tests/support/FindControl.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using controls::MaskedEdit;
using dialogs::TControlForm;
using stats::SettingsStore;

namespace {

const QString kInvalidNumber = QStringLiteral("Please type in a valid number.");

class ControlFormTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::instance().reset(); }

    TControlForm& open()
    {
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
        control->selectAll();
        QTest::keyClick(control, Qt::Key_Delete);
        QTest::keyClicks(control, text);
    }

    void revealWebUpdateTab() const { QTest::keyClicks(form->focusWidget(), QStringLiteral("reroridiz")); }

    bool focusIsBackIn(QWidget* editor) const
    {
        return QTest::qWaitFor([editor] { return QApplication::focusWidget() == editor; });
    }

    platform::FakeWebBrowser browser;
    platform::ScopedService<platform::WebBrowser> useBrowser{browser};
    platform::FakeApplication application;
    platform::ScopedService<platform::Application> useApplication{application};
    std::unique_ptr<TControlForm> form;
};

struct Placement {
    const char* objectName;
    QRect geometry;
};

TEST_F(ControlFormTest, freshDialogShowsTheFilmPageWithTheWebUpdateTabHiddenAndTheFtpGroupDisabled)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ZOREL Film Stats - Control Panel"));
    EXPECT_EQ(form->size(), QSize(396, 376));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->parent(), nullptr);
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
    EXPECT_TRUE(password->text().isEmpty());

    // Pixels, at any screen resolution.
    const std::vector<Placement> placements = {
        {"PageControl1", {8, 7, 377, 313}},      {"AutoCheckBox", {9, 324, 107, 17}},
        {"DisplayImageBox", {128, 324, 95, 17}}, {"weblink", {248, 325, 115, 13}},
        {"Button2", {10, 344, 70, 25}},          {"Button1", {86, 344, 70, 25}},
        {"ApplyButton", {161, 344, 70, 25}},     {"CancelButton", {237, 344, 70, 25}},
        {"OKButton", {312, 344, 70, 25}},        {"WorldPresentPeople", {15, 35, 121, 24}},
        {"RateDecay", {16, 90, 121, 22}},        {"BitBtn1", {312, 16, 49, 113}},
        {"Image1", {64, 149, 245, 124}},         {"ZorelGrowthEdit", {15, 67, 121, 24}},
        {"BitBtn4", {312, 16, 49, 94}},          {"Image3", {52, 120, 200, 161}},
        {"ScreenSaverMsg", {16, 40, 337, 22}},   {"AllowMsgCheck", {82, 71, 207, 17}},
        {"BitBtn3", {120, 204, 145, 44}},        {"WebUpdateSrcEdit", {18, 17, 313, 22}},
        {"SpeedButton2", {330, 16, 25, 25}},     {"UpdateMsg", {15, 63, 337, 22}},
        {"UpdateWeb", {18, 110, 313, 22}},       {"SpeedButton1", {330, 111, 25, 25}},
        {"BitBtn6", {9, 151, 114, 44}},          {"BitBtn2", {9, 214, 114, 56}},
        {"ftpbox", {132, 138, 225, 141}},        {"BitBtn5", {16, 16, 33, 25}},
        {"FTPPasswordEdit", {88, 88, 121, 22}},  {"FTPDirEdit", {88, 112, 121, 22}},
    };
    for (const Placement& p : placements)
        EXPECT_EQ(the(QString::fromLatin1(p.objectName))->geometry(), p.geometry) << p.objectName;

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

TEST_F(ControlFormTest, tabKeyGoesFromOkThroughTheButtonsToTheTabsAndEnterPressesNoButton)
{
    open();
    QList<QWidget*> order{QApplication::focusWidget()};
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    EXPECT_EQ(order, (QList<QWidget*>{the("OKButton"), the("CancelButton"), the("ApplyButton"),
                                      the("Button1"), the("Button2"), tabs()->tabBar()}));

    for (QPushButton* button : form->findChildren<QPushButton*>())
        EXPECT_FALSE(button->autoDefault() || button->isDefault()) << button->objectName().toStdString();
    typeInto(edit("ScreenSaverMsg"), QStringLiteral("Changed"));
    QTest::keyClick(edit("ScreenSaverMsg"), Qt::Key_Return);
    the("OKButton")->setFocus();
    QTest::keyClick(the("OKButton"), Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(SettingsStore::instance().settingValue(stats::ScreenSaverMsg),
              stats::BuiltInDefault(stats::ScreenSaverMsg));
}

struct StoredCase {
    stats::SettingIndex index;
    QString text;
};

TEST_F(ControlFormTest, okWithoutChangesLeavesEveryStoredTextAsItWas)
{
    const std::vector<StoredCase> cases = {
        {stats::WorldPresentPeople, QStringLiteral("123,456,789,012")},
        {stats::WorldPresentDate, QStringLiteral("10-12-1999")},
        {stats::WorldPresentRate, QStringLiteral(" 1,28 ")},
        {stats::WorldYearlyRateDecay, QString()},
        {stats::ZorelPresentPeople, QStringLiteral("3397912668")},
        {stats::ZorelPresentDate, QStringLiteral("4/1/2000")},
        {stats::ZorelGrowthPerSecond, QStringLiteral("25.5")},
        {stats::ScreenSaverMsg,
         QStringLiteral("Zorel \u00e0 Z\u00fcrich \u2014 \u201cfilm\u201d \u4e16\u754c <b>x</b>")},
        {stats::UpdateMsg, QString(40000, QLatin1Char('m'))},
        {stats::UpdateUrl, QStringLiteral("file:///etc/passwd")},
        {stats::WebUpdateUrl, QStringLiteral("C:\\srv\\webstats.txt")},
    };
    for (const StoredCase& c : cases)
        SettingsStore::instance().setSettingValue(c.index, c.text);
    SettingsStore::instance().modify([](stats::SettingsData& data) {
        data.AutoWebUpdate = 0;
        data.Ftp = {QStringLiteral("ftp.example.org"), QStringLiteral("21x"), QStringLiteral("\u00e9diteur"),
                    QStringLiteral("/pub//stats/")};
    });
    const stats::SettingsData before = SettingsStore::instance().snapshot();
    open();
    for (const StoredCase& c : cases)
        EXPECT_EQ(settingEdit(c.index)->displayedText(), c.text) << c.index;

    clickThroughWindow(the("OKButton"));
    EXPECT_FALSE(form->isVisible());
    const stats::SettingsData after = SettingsStore::instance().snapshot();
    for (const StoredCase& c : cases)
        EXPECT_EQ(after.SettingValues[c.index], c.text) << c.index;
    EXPECT_EQ(after.AutoWebUpdate, 0);
    EXPECT_EQ(after.DisplayImages, 1);
    EXPECT_EQ(after.Ftp, before.Ftp);
}

TEST_F(ControlFormTest, okAppliesWhatTheEditsShowBlankDigitsAsUnderscores)
{
    open();
    MaskedEdit* people = edit("ZorelPresentPeople");
    retype(people, QStringLiteral("4"));
    EXPECT_EQ(people->displayedText(), QStringLiteral("4,___,___,___"));
    the<QCheckBox>(QStringLiteral("DisplayImageBox"))->setChecked(false);
    // As its Alt+O does: pressed without taking the focus from the edit.
    the<QPushButton>(QStringLiteral("OKButton"))->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(SettingsStore::instance().settingValue(stats::ZorelPresentPeople),
              QStringLiteral("4,___,___,___"));
    EXPECT_FALSE(SettingsStore::instance().displayImages());
}

TEST_F(ControlFormTest, hiddenWordRevealsAndSelectsTheWebUpdateTabWhereverItIsTyped)
{
    open();
    MaskedEdit* message = edit("ScreenSaverMsg");
    retype(message, QString());
    typeInto(message, QStringLiteral("Reroridiz"));
    EXPECT_FALSE(webUpdateTabVisible()) << "upper-case first letter";
    typeInto(message, QStringLiteral("rerx"));
    QTest::keyClick(message, Qt::Key_Backspace);
    QTest::keyClicks(message, QStringLiteral("oridiz"));
    EXPECT_FALSE(webUpdateTabVisible()) << "a corrected typing mistake";

    typeInto(message, QStringLiteral("reroridiz"));
    EXPECT_TRUE(webUpdateTabVisible());
    EXPECT_EQ(currentPage(), the("WebUpdateSheet"));
    EXPECT_EQ(message->displayedText(), QStringLiteral("Reroridizreroridizreroridiz"))
        << "the edit got every letter";

    tabs()->setCurrentWidget(the("TabSheet1"));
    typeInto(the("OKButton"), QStringLiteral("reroridiz"));
    EXPECT_EQ(currentPage(), the("WebUpdateSheet")) << "typed again";
    EXPECT_TRUE(dialogs::TypedKeys::process().text().endsWith(QStringLiteral("reroridizreroridiz")));
}

TEST_F(ControlFormTest, hiddenWordCountsAcrossDialogsButEachDialogStartsWithTheTabHidden)
{
    open();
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
    for (int i = 0; i < stats::SettingCount; ++i)
        SettingsStore::instance().setSettingDefault(i, webDefaults[i]);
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
        for (int i = 0; i < stats::SettingCount; ++i) {
            const bool isRestored = restored.contains(static_cast<stats::SettingIndex>(i));
            EXPECT_EQ(settingEdit(i)->displayedText(), isRestored ? webDefaults[i] : stats::BuiltInDefault(i))
                << i;
        }
    }
    EXPECT_TRUE(the<QCheckBox>(QStringLiteral("AutoCheckBox"))->isChecked());

    clickThroughWindow(the("CancelButton"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(SettingsStore::instance().snapshot().SettingValues, before.SettingValues);
}

TEST_F(ControlFormTest, applyThenCancelKeepsWhatWasAppliedAndTheRegistryGetsItAtExit)
{
    open();
    retype(edit("ScreenSaverMsg"), QStringLiteral("Applied"));
    the<QCheckBox>(QStringLiteral("AllowMsgCheck"))->setChecked(false);
    clickThroughWindow(the("ApplyButton"));
    retype(edit("ScreenSaverMsg"), QStringLiteral("Not applied"));
    the<QCheckBox>(QStringLiteral("AutoCheckBox"))->setChecked(false);
    clickThroughWindow(the("CancelButton"));
    EXPECT_FALSE(form->isVisible());

    platform::FakeRegistry registry;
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
        EXPECT_EQ(stored.SettingValues[stats::UpdateMsg] == QStringLiteral("Typed, not applied"), applied);
        platform::FakeRegistry registry;
        SettingsStore::instance().SaveSettings(registry);
        for (const QString& written : registry.writeLog()) {
            for (const auto root :
                 {platform::RegistryRoot::CurrentUser, platform::RegistryRoot::LocalMachine}) {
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
        QLocale::setDefault(QLocale(GetParam()));
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

// A click elsewhere while a rate does not read as a number: one message, the focus back, and the clicked
// button does nothing. "." always separates the decimals, the user's regional separator too.
TEST_P(ControlFormRateTest, rateEditsMayBeLeftOnlyWithANumber)
{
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
                EXPECT_EQ(rate->displayedText(), c.typed);
                EXPECT_EQ(SettingsStore::instance().settingValue(index), stats::BuiltInDefault(index));
            }
            retype(rate, QStringLiteral("0"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DecimalSeparators, ControlFormRateTest,
                         ::testing::Values(QLocale::English, QLocale::German), [](const auto& separator) {
                             return separator.param == QLocale::German ? "Comma" : "Point";
                         });

TEST_F(ControlFormTest, changedMaskedEditWithBlankDigitsCannotBeLeft)
{
    open();
    MaskedEdit* date = edit("ZorelPresentDate");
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
    // The offscreen platform activates no window again after a modal one; the dialog's focus is where it goes.
    EXPECT_EQ(form->focusWidget(), the("OKButton"));
}

} // namespace
