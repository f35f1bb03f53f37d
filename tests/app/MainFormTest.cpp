/*
 * Drives TMainForm through its saver, preview, window and settings modes and checks its timers,
 * layout, counters, message line and web updates. The fixture resets the shared saver display
 * before every test; start() sets the host's run mode before building the form and calling its
 * start, and lookup helpers find children by object name. Tests change settings through the
 * process-wide SettingsStore, put the clock, system info and network behind scoped fake services,
 * and serve update files from a local HTTP server, all before the form starts.
 */
#include "app/MainForm.h"
#include "controls/DigitPanel.h"
#include "dialogs/ControlForm.h"
#include "platform/Service.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeInternet.h"
#include "platform/fakes/FakeSystem.h"
#include "saverhost/CustomMMScreenSaver.h"
#include "saverhost/HostProcess.h"
#include "stats/SettingsStore.h"
#include "tests/netupdate/TestServers.h"
#include "tests/support/FindControl.h"
#include "tests/support/SaverDisplay.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using saverhost::SaverMode;
using stats::SettingsStore;

namespace {

class MainFormTest : public ::testing::Test {
protected:
    // Runs before every test, so the saver display begins in Saver mode whatever the previous test
    // left.
    void SetUp() override { resetSaverDisplay(SaverMode::Saver); }

    TMainForm& start(SaverMode mode)
    {
        // The run mode must be set before the form is built; assigning form destroys the previous
        // form only after the new one exists.
        saverhost::hostState().setRun(mode);
        form = std::make_unique<TMainForm>();
        form->start();
        return *form;
    }

    template <class Control = QWidget>
    Control* the(const QString& objectName) const
    {
        // Looks the child up by object name on the current form, so it needs form to be set.
        return control<Control>(*form, objectName);
    }
    QLabel* label(const QString& objectName) const { return the<QLabel>(objectName); }
    controls::TDigitPanel* digits(const QString& objectName) const
    {
        return the<controls::TDigitPanel>(objectName);
    }
    QTimer* timer(const QString& objectName) const { return the<QTimer>(objectName); }

    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormTest, saverStartRunsTheDisplayTimersAndShowsTheMessage)
{
    start(SaverMode::Saver);
    EXPECT_TRUE(timer("MoveTimer")->isActive());
    EXPECT_TRUE(timer("CountTimer")->isActive());
    EXPECT_TRUE(timer("SceneTimer")->isActive());
    EXPECT_EQ(timer("MoveTimer")->interval(), 20);
    EXPECT_EQ(label("MsgLbl")->text(), stats::BuiltInDefault(stats::ScreenSaverMsg));
    EXPECT_EQ(the("MoveablePanel")->geometry(), QRect(12, 54, 638, 483));
    // MsgLbl starts at y 450 and is 33 high, so its bottom meets the panel's height of 483.
    EXPECT_EQ(label("MsgLbl")->geometry(), QRect(0, 450, 638, 33));
    EXPECT_FALSE(label("EarthImage")->isHidden());
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(label(QStringLiteral("Scene%1").arg(i))->isHidden());
}

TEST_F(MainFormTest, countersShowTheDigitsOfTheClocksInstant)
{
    platform::FakeSystemInfo system; // no time-zone biases
    platform::ScopedService<platform::SystemInfo> useSystem(system);
    // The film counter's reference instant, 173 days after the world's.
    platform::FakeClock clock(QDateTime(QDate(2000, 4, 1), QTime(0, 0)));
    platform::ScopedService<platform::Clock> useClock(clock);
    start(SaverMode::Saver);

    form->updateCounters();
    // At the film counter's reference instant its caption is its built-in figure without commas.
    EXPECT_EQ(digits("WorldCount")->Caption(), QStringLiteral("6036379783"));
    EXPECT_EQ(digits("ZorelCount")->Caption(), QStringLiteral("3397912668"));

    // 25 viewers a second; half a second past the step, to stay clear of the truncation edge.
    clock.time = clock.time.addMSecs(10'500);
    form->updateCounters();
    EXPECT_EQ(digits("WorldCount")->Caption(), QStringLiteral("6036379809"));
    // 10.5 seconds at 25 a second adds 262.5, truncated to 262: 3397912668 + 262 = 3397912930; the
    // world count moves by 26 over the same time.
    EXPECT_EQ(digits("ZorelCount")->Caption(), QStringLiteral("3397912930"));
}

TEST_F(MainFormTest, previewDriftsSlower)
{
    start(SaverMode::Preview);
    // Four times the saver's 20 ms tick.
    EXPECT_EQ(timer("MoveTimer")->interval(), 80);
}

TEST_F(MainFormTest, panelBouncesOnePixelBeyondEachEdge)
{
    TMainForm& f = start(SaverMode::Window);
    f.resize(700, 500);
    QWidget* panel = the("MoveablePanel");
    // The step the next tick takes.
    const auto nextStep = [&] {
        const QPoint before = panel->pos();
        f.driftStep();
        return panel->pos() - before;
    };

    // With a 700-wide form and a 638-wide panel, x 62 is flush with the right edge, so from 61 the
    // panel reaches 62, goes one beyond to 63, then turns left.
    panel->move(61, 10);
    QList<int> lefts;
    for (int tick = 0; tick < 4; ++tick) {
        f.driftStep();
        lefts << panel->x();
    }
    EXPECT_EQ(lefts, (QList<int>{62, 63, 62, 61}));
    EXPECT_EQ(nextStep(), QPoint(-1, 1));

    panel->move(1, 16);
    QList<QPoint> positions;
    for (int tick = 0; tick < 3; ++tick) {
        f.driftStep();
        positions << panel->pos();
    }
    // Left edge: -1 for one tick; bottom edge: 16 + 483 = 499, 500, then one beyond.
    EXPECT_EQ(positions, (QList<QPoint>{{0, 17}, {-1, 18}, {0, 17}}));
    EXPECT_EQ(nextStep(), QPoint(1, -1));

    // Top edge: from 0 it reaches -1, then turns down while keeping its rightward step.
    panel->move(5, 0);
    f.driftStep();
    EXPECT_EQ(panel->y(), -1);
    EXPECT_EQ(nextStep(), QPoint(1, 1));
}

TEST_F(MainFormTest, panelWiderThanTheFormJittersAtTheLeftEdge)
{
    TMainForm& f = start(SaverMode::Window);
    f.resize(600, 700);
    QWidget* panel = the("MoveablePanel");
    // The 600-wide form is narrower than the 638-wide panel, so the right-edge turn comes at once
    // and the panel only rocks between 1 and -1 around the left edge.
    panel->move(0, 100);
    QList<int> lefts;
    for (int tick = 0; tick < 4; ++tick) {
        f.driftStep();
        lefts << panel->x();
    }
    EXPECT_EQ(lefts, (QList<int>{1, 0, -1, 0}));
}

TEST_F(MainFormTest, scenesStepFromTheFirst)
{
    TMainForm& f = start(SaverMode::Saver);
    const auto visibleScenes = [this] {
        QList<int> visible;
        for (int i = 1; i <= 7; ++i) {
            if (!label(QStringLiteral("Scene%1").arg(i))->isHidden())
                visible << i;
        }
        return visible;
    };
    QList<int> order;
    for (int tick = 0; tick < 9; ++tick) {
        f.showNextScene();
        // ASSERT stops the test before first() could run on an empty list.
        ASSERT_EQ(visibleScenes().size(), 1);
        order << visibleScenes().first();
    }
    // The first tick shows Scene1 and the seven scenes wrap, so nine ticks end on Scene2.
    EXPECT_EQ(order, (QList<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
}

TEST_F(MainFormTest, imagesOffMovesCaptionsAndCountersLeftExceptInPreview)
{
    // Set once for both modes; Saver moves captions and counters 20 pixels left, Preview keeps
    // them where they were.
    SettingsStore::instance().modify([](stats::SettingsData& data) { data.DisplayImages = 0; });
    for (SaverMode mode : {SaverMode::Saver, SaverMode::Preview}) {
        start(mode);
        const int shift = mode == SaverMode::Saver ? 20 : 0;
        EXPECT_TRUE(label("EarthImage")->isHidden());
        EXPECT_FALSE(timer("SceneTimer")->isActive());
        EXPECT_FALSE(label("Image1")->isHidden());
        EXPECT_EQ(label("Label1")->pos(), QPoint(106 - shift, 325));
        EXPECT_EQ(label("Label2")->pos(), QPoint(106 - shift, 202));
        EXPECT_EQ(digits("ZorelCount")->pos(), QPoint(167 - shift, 228));
        EXPECT_EQ(digits("WorldCount")->pos(), QPoint(167 - shift, 351));
    }
}

TEST_F(MainFormTest, emptyMessageHidesTheLineAndShortensThePanel)
{
    // Set before start(), since the test expects the line's visibility to be settled when the form
    // starts.
    SettingsStore::instance().setSettingValue(stats::ScreenSaverMsg, QString());
    TMainForm& f = start(SaverMode::Saver);
    EXPECT_TRUE(label("MsgLbl")->isHidden());
    // 483 less the 33-pixel line gives 443.
    EXPECT_EQ(the("MoveablePanel")->height(), 443);

    // A message brought later by an update changes the text but does not show the line again.
    SettingsStore::instance().setSettingValue(stats::ScreenSaverMsg, QStringLiteral("News"));
    f.ApplyStatistics();
    EXPECT_EQ(label("MsgLbl")->text(), QStringLiteral("News"));
    EXPECT_TRUE(label("MsgLbl")->isHidden());
}

struct MessageCase {
    QString message;
    QString shown; // the whole message, or its start and "…" where it is wider than the line
};

TEST_F(MainFormTest, messageLineShowsMarkupAsTheCharactersItIsMadeOf)
{
    // Twenty nested tables are costly to lay out as rich text; as plain text they are wider than
    // the line, so only a prefix and the ellipsis can be checked.
    QString nestedTables;
    for (int level = 0; level < 20; ++level)
        nestedTables += QStringLiteral("<table><tr><td>");
    const MessageCase cases[] = {
        {QStringLiteral("<img src=\"/dev/zero\">"), QStringLiteral("<img src=\"/dev/zero\">")},
        {QStringLiteral("<b>x</b> &amp; &lt;"), QStringLiteral("<b>x</b> &amp; &lt;")},
        {nestedTables, QString()},
        {QStringLiteral("News\nof the day"), QStringLiteral("News")},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        SettingsStore::instance().setSettingValue(stats::ScreenSaverMsg, c.message);
        // Drawing the line must take no time worth the name: markup would be laid out, or its pictures read.
        start(SaverMode::Saver);
        QLabel* line = label("MsgLbl");
        // grab() paints the label, so the drawing itself is timed by the test run.
        line->grab();
        EXPECT_EQ(line->textFormat(), Qt::PlainText);
        const QString shown = line->text();
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(shown, c.shown);
        } else {
            // 0x2026 is the "…" character.
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(c.message.startsWith(shown.chopped(1))) << shown.toStdString();
        }
    }
}

TEST_F(MainFormTest, aMessageOfAMebibyteIsCutToWhatTheLineCanShow)
{
    QString message;
    // Repeats a 26-character phrase until the text holds at least 1,048,576 characters.
    while (message.size() < 1024 * 1024)
        message += QStringLiteral("Visit us on the Internet, ");
    SettingsStore::instance().setSettingValue(stats::ScreenSaverMsg, message);
    TMainForm& f = start(SaverMode::Saver);
    QLabel* line = label("MsgLbl");
    const QString shown = line->text();
    EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->width());
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_TRUE(message.startsWith(shown.chopped(1)));
    // More than 20 characters shows the cut keeps what fits, not a stub.
    EXPECT_GT(shown.size(), 20);

    // Still so once the layout is shrunk for a lower screen.
    f.resize(800, 450);
    // A height of 450 is below 600, so fitToScreenHeight shrinks the layout and the cut must be
    // redone.
    f.fitToScreenHeight();
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
    EXPECT_TRUE(message.startsWith(line->text().chopped(1)));
}

TEST_F(MainFormTest, failingWorldCounterLeavesBothPanelsUnchanged)
{
    // A rate of 1e6 makes the world counter fail; neither panel may take new figures, so both keep
    // the captions they had before updateCounters.
    SettingsStore::instance().setSettingValue(stats::WorldPresentRate, QStringLiteral("1e6"));
    TMainForm& f = start(SaverMode::Saver);
    f.updateCounters();
    EXPECT_EQ(digits("WorldCount")->Caption(), QStringLiteral("6000000000"));
    EXPECT_EQ(digits("ZorelCount")->Caption(), QStringLiteral("3800000000"));
}

TEST_F(MainFormTest, rescaleBelowSixHundredPixels)
{
    struct Case {
        int height;
        int target; // 0: no rescale
    };
    // Only heights below 600 rescale; target is the expected scale on a 96 basis.
    for (const Case c : {Case{600, 0}, Case{599, 95}, Case{480, 76}}) {
        SCOPED_TRACE(c.height);
        TMainForm& f = start(SaverMode::Window);
        // The expected geometry assumes 96 logical DPI, so the test stops on any other display.
        ASSERT_EQ(f.logicalDpiY(), 96);
        f.resize(800, c.height);
        QWidget* panel = the("MoveablePanel");
        controls::TDigitPanel* worldCount = digits("WorldCount");
        const int digitsWidthBefore = worldCount->width();
        f.fitToScreenHeight();
        // Integer arithmetic truncates: at target 76, 638 becomes 638 * 76 / 96 = 505.
        const auto scale = [&](int v) { return c.target ? v * c.target / 96 : v; };
        EXPECT_EQ(panel->geometry(), QRect(scale(12), scale(54), scale(638), scale(483)));
        EXPECT_EQ(label("Label1")->geometry(), QRect(scale(106), scale(325), scale(225), scale(36)));
        EXPECT_EQ(label("Scene7")->geometry(), QRect(scale(448), scale(49), scale(160), scale(120)));
        EXPECT_EQ(label("Label1")->font().pointSize(), scale(18));
        EXPECT_EQ(label("MsgLbl")->font().pointSize(), scale(20));
        EXPECT_EQ(worldCount->Font().pointSize(), scale(58));
        EXPECT_EQ(worldCount->pos(), QPoint(scale(167), scale(351)));
        // The message line stays at the bottom of the panel, full width.
        EXPECT_EQ(label("MsgLbl")->geometry(),
                  QRect(0, panel->height() - scale(33), panel->width(), scale(33)));
        if (c.target) {
            // The digit panel must really shrink, not only move.
            EXPECT_LT(worldCount->width(), digitsWidthBefore);
        }
    }
}

TEST_F(MainFormTest, settingsModeShowsTheDialogModallyOnTheFinishedFormAndFreesIt)
{
    SettingsStore::instance().modify([](stats::SettingsData& data) { data.AutoWebUpdate = 0; });
    saverhost::hostState().setRun(SaverMode::Config);
    QStringList calls;
    // The callback appends "shutdown", so the list shows whether the dialog came first.
    saverhost::BeginStartStep([&] { calls << QStringLiteral("shutdown"); });
    // Building the form in settings mode neither shows the settings nor ends the run.
    form = std::make_unique<TMainForm>();
    QTimer* firstWebUpdate = timer("FirstWebUpdateTimer");
    // Shortened to 10 ms so it fires inside the dialog's modal loop.
    firstWebUpdate->setInterval(10);
    QPointer<QDialog> shown;
    QTimer closer;
    // The closer polls every 5 ms from inside the modal loop, waiting for the dialog and for the
    // first web update timer to stop.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<dialogs::TControlForm*>(QApplication::activeModalWidget());
        // The dialog's modal loop: the first web update timer fires into the whole form and stops itself.
        if (!dialog || shown || firstWebUpdate->isActive())
            return;
        shown = dialog;
        calls << QStringLiteral("dialog");
        EXPECT_EQ(dialog->parent(), nullptr);
        EXPECT_FALSE(form->isEnabled());
        EXPECT_TRUE(timer("WebUpdateTimer10Min")->isActive());
        // Rejecting ends the modal loop, so start() can go on to end the run.
        dialog->reject();
    });
    closer.start(5);
    EXPECT_TRUE(calls.isEmpty());

    // start() shows the dialog and then ends the run by throwing EndNowRequest.
    EXPECT_THROW(form->start(), saverhost::EndNowRequest);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("dialog"), QStringLiteral("shutdown")}));
    // QPointer turns null once the dialog object is deleted.
    EXPECT_TRUE(shown.isNull()) << "the dialog is freed once it has closed";
    EXPECT_FALSE(timer("MoveTimer")->isActive());
}

TEST_F(MainFormTest, automaticWebUpdateShowsTheFilesFigures)
{
    TestHttpServer server;
    // Name=value lines ending in CRLF, the same names as the store's settings.
    server.writeFile(QStringLiteral("webstats.txt"), "WorldPresentPeople=7,777,777,777\r\n"
                                                     "WorldPresentRate=0\r\n"
                                                     "WorldYearlyRateDecay=0\r\n"
                                                     "ZorelPresentPeople=4,444,444,444\r\n"
                                                     "ZorelGrowthPerSecond=0.00\r\n"
                                                     "ScreenSaverMsg=Fresh figures\r\n");
    // The update address points at the local server, so no outside host is reached.
    SettingsStore::instance().setSettingValue(stats::WebUpdateUrl,
                                              server.url(QStringLiteral("/files/webstats.txt")));
    platform::FakeNetworkConnection online;
    platform::ScopedService<platform::NetworkConnection> useOnline(online);

    saverhost::hostState().setRun(SaverMode::Saver);
    form = std::make_unique<TMainForm>();
    // The first update comes sooner than the five seconds of a real run.
    timer("FirstWebUpdateTimer")->setInterval(100);
    form->start();
    QElapsedTimer clock;
    clock.start();
    // Waits up to 7 seconds, processing events so the download and its display can arrive.
    while (digits("ZorelCount")->Caption() != QStringLiteral("4444444444") && clock.elapsed() < 7000)
        QTest::qWait(50);
    EXPECT_EQ(digits("ZorelCount")->Caption(), QStringLiteral("4444444444"));
    EXPECT_EQ(digits("WorldCount")->Caption(), QStringLiteral("7777777777"));
    EXPECT_EQ(label("MsgLbl")->text(), QStringLiteral("Fresh figures"));
    // The file's figures become the stored defaults too, with their commas kept.
    EXPECT_EQ(SettingsStore::instance().settingDefault(stats::ZorelPresentPeople),
              QStringLiteral("4,444,444,444"));
}

TEST_F(MainFormTest, webUpdateTimersStartNothingWhileTheOptionIsOff)
{
    TestHttpServer server;
    SettingsStore::instance().setSettingValue(stats::WebUpdateUrl,
                                              server.url(QStringLiteral("/files/webstats.txt")));
    SettingsStore::instance().modify([](stats::SettingsData& data) { data.AutoWebUpdate = 0; });
    TMainForm& f = start(SaverMode::Saver);
    EXPECT_TRUE(timer("FirstWebUpdateTimer")->isActive());
    // The timers keep their real intervals; only the option stops the fetching.
    EXPECT_EQ(timer("FirstWebUpdateTimer")->interval(), 5000);
    EXPECT_EQ(timer("WebUpdateTimer10Min")->interval(), 600000);
    // Calling both handlers directly and waiting 300 ms shows that neither sends a request while
    // AutoWebUpdate is 0, and the first timer still stops itself.
    f.startFirstWebUpdate();
    f.startWebUpdate();
    EXPECT_FALSE(timer("FirstWebUpdateTimer")->isActive());
    QTest::qWait(300);
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
