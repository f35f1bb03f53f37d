#include "app/MainForm.h"
#include "controls/DigitPanel.h"
#include "platform/Service.h"
#include "platform/fakes/FakeInternet.h"
#include "saverhost/HostProcess.h"
#include "stats/SettingsStore.h"
#include "tests/netupdate/TestServers.h"
#include "tests/support/SaverDisplay.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using saverhost::SaverMode;
using stats::SettingsStore;

namespace {

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override { resetSaverDisplay(SaverMode::Saver); }

    TMainForm& start(SaverMode mode)
    {
        saverhost::hostState().saverMode = mode;
        form = std::make_unique<TMainForm>();
        return *form;
    }

    static QRect geometryOf(QWidget* control) { return control->geometry(); }

    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormTest, saverStartRunsTheDisplayTimersAndShowsTheMessage)
{
    TMainForm& f = start(SaverMode::Saver);
    EXPECT_TRUE(f.MoveTimer->isActive());
    EXPECT_TRUE(f.CountTimer->isActive());
    EXPECT_TRUE(f.SceneTimer->isActive());
    EXPECT_EQ(f.MoveTimer->interval(), 20);
    EXPECT_EQ(f.MsgLbl->text(), stats::BuiltInDefault(stats::ScreenSaverMsg));
    EXPECT_EQ(f.MoveablePanel->geometry(), QRect(12, 54, 638, 483));
    EXPECT_EQ(f.MsgLbl->geometry(), QRect(0, 450, 638, 33));
    EXPECT_FALSE(f.EarthImage->isHidden());
    for (QLabel* scene : f.Scenes)
        EXPECT_TRUE(scene->isHidden());

    f.CountTimerTimer();
    EXPECT_NE(f.WorldCount->Caption(), QStringLiteral("6000000000"));
    EXPECT_EQ(f.WorldCount->Caption().size(), 10);
    bool numeric = false;
    f.ZorelCount->Caption().toLongLong(&numeric);
    EXPECT_TRUE(numeric);
}

TEST_F(MainFormTest, previewDriftsSlower)
{
    EXPECT_EQ(start(SaverMode::Preview).MoveTimer->interval(), 80);
}

TEST_F(MainFormTest, panelBouncesOnePixelBeyondEachEdge)
{
    TMainForm& f = start(SaverMode::Window);
    f.resize(700, 500);
    QWidget* panel = f.MoveablePanel;

    panel->move(61, 10);
    QList<int> lefts;
    for (int tick = 0; tick < 4; ++tick) {
        f.MoveTimerTimer();
        lefts << panel->x();
    }
    EXPECT_EQ(lefts, (QList<int>{62, 63, 62, 61}));

    panel->move(1, 16);
    TMainForm::MoveStepY = 1;
    QList<QPoint> positions;
    for (int tick = 0; tick < 3; ++tick) {
        f.MoveTimerTimer();
        positions << panel->pos();
    }
    // Left edge: -1 for one tick; bottom edge: 16 + 483 = 499, 500, then one beyond.
    EXPECT_EQ(positions, (QList<QPoint>{{0, 17}, {-1, 18}, {0, 17}}));
    EXPECT_EQ(TMainForm::MoveStepX, 1);
    EXPECT_EQ(TMainForm::MoveStepY, -1);

    panel->move(5, 0);
    TMainForm::MoveStepY = -1;
    f.MoveTimerTimer();
    EXPECT_EQ(panel->y(), -1);
    EXPECT_EQ(TMainForm::MoveStepY, 1);
}

TEST_F(MainFormTest, panelWiderThanTheFormJittersAtTheLeftEdge)
{
    TMainForm& f = start(SaverMode::Window);
    f.resize(600, 700);
    f.MoveablePanel->move(0, 100);
    QList<int> lefts;
    for (int tick = 0; tick < 4; ++tick) {
        f.MoveTimerTimer();
        lefts << f.MoveablePanel->x();
    }
    EXPECT_EQ(lefts, (QList<int>{1, 0, -1, 0}));
}

TEST_F(MainFormTest, scenesStepFromTheFirst)
{
    TMainForm& f = start(SaverMode::Saver);
    const auto visibleScenes = [&f] {
        QList<int> visible;
        for (int i = 0; i < 7; ++i) {
            if (!f.Scenes[i]->isHidden())
                visible << i + 1;
        }
        return visible;
    };
    QList<int> order;
    for (int tick = 0; tick < 9; ++tick) {
        f.SceneTimerTimer();
        ASSERT_EQ(visibleScenes().size(), 1);
        order << visibleScenes().first();
    }
    EXPECT_EQ(order, (QList<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
}

TEST_F(MainFormTest, imagesOffMovesCaptionsAndCountersLeftExceptInPreview)
{
    SettingsStore::instance().modify([](stats::SettingsData& data) { data.DisplayImages = 0; });
    for (SaverMode mode : {SaverMode::Saver, SaverMode::Preview}) {
        TMainForm& f = start(mode);
        const int shift = mode == SaverMode::Saver ? 20 : 0;
        EXPECT_TRUE(f.EarthImage->isHidden());
        EXPECT_FALSE(f.SceneTimer->isActive());
        EXPECT_FALSE(f.Image1->isHidden());
        EXPECT_EQ(f.Label1->pos(), QPoint(106 - shift, 325));
        EXPECT_EQ(f.Label2->pos(), QPoint(106 - shift, 202));
        EXPECT_EQ(f.ZorelCount->pos(), QPoint(167 - shift, 228));
        EXPECT_EQ(f.WorldCount->pos(), QPoint(167 - shift, 351));
    }
}

TEST_F(MainFormTest, emptyMessageHidesTheLineAndShortensThePanel)
{
    SettingsStore::instance().setSettingValue(stats::ScreenSaverMsg, QString());
    TMainForm& f = start(SaverMode::Saver);
    EXPECT_TRUE(f.MsgLbl->isHidden());
    EXPECT_EQ(f.MoveablePanel->height(), 443);

    // A message brought later by an update changes the text but does not show the line again.
    SettingsStore::instance().setSettingValue(stats::ScreenSaverMsg, QStringLiteral("News"));
    f.ApplyStatistics();
    EXPECT_EQ(f.MsgLbl->text(), QStringLiteral("News"));
    EXPECT_TRUE(f.MsgLbl->isHidden());
}

struct MessageCase {
    QString message;
    QString shown; // the whole message, or its start and "…" where it is wider than the line
};

TEST_F(MainFormTest, messageLineShowsMarkupAsTheCharactersItIsMadeOf)
{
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
        TMainForm& f = start(SaverMode::Saver);
        f.MsgLbl->grab();
        EXPECT_EQ(f.MsgLbl->textFormat(), Qt::PlainText);
        const QString shown = f.MsgLbl->text();
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(shown, c.shown);
        } else {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(c.message.startsWith(shown.chopped(1))) << shown.toStdString();
        }
    }
}

TEST_F(MainFormTest, aMessageOfAMebibyteIsCutToWhatTheLineCanShow)
{
    QString message;
    while (message.size() < 1024 * 1024)
        message += QStringLiteral("Visit us on the Internet, ");
    SettingsStore::instance().setSettingValue(stats::ScreenSaverMsg, message);
    TMainForm& f = start(SaverMode::Saver);
    const QString shown = f.MsgLbl->text();
    EXPECT_LE(f.MsgLbl->fontMetrics().horizontalAdvance(shown), f.MsgLbl->width());
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_TRUE(message.startsWith(shown.chopped(1)));
    EXPECT_GT(shown.size(), 20);

    // Still so once the layout is shrunk for a lower screen.
    f.resize(800, 450);
    f.FormShow();
    EXPECT_LE(f.MsgLbl->fontMetrics().horizontalAdvance(f.MsgLbl->text()), f.MsgLbl->width());
    EXPECT_TRUE(message.startsWith(f.MsgLbl->text().chopped(1)));
}

TEST_F(MainFormTest, failingWorldCounterLeavesBothPanelsUnchanged)
{
    SettingsStore::instance().setSettingValue(stats::WorldPresentRate, QStringLiteral("1e6"));
    TMainForm& f = start(SaverMode::Saver);
    f.CountTimerTimer();
    EXPECT_EQ(f.WorldCount->Caption(), QStringLiteral("6000000000"));
    EXPECT_EQ(f.ZorelCount->Caption(), QStringLiteral("3800000000"));
}

TEST_F(MainFormTest, rescaleBelowSixHundredPixels)
{
    struct Case {
        int height;
        int target; // 0: no rescale
    };
    for (const Case c : {Case{600, 0}, Case{599, 95}, Case{480, 76}}) {
        SCOPED_TRACE(c.height);
        TMainForm& f = start(SaverMode::Window);
        ASSERT_EQ(f.logicalDpiY(), 96);
        f.resize(800, c.height);
        const int digitsWidthBefore = f.WorldCount->width();
        f.FormShow();
        const auto scale = [&](int v) { return c.target ? v * c.target / 96 : v; };
        EXPECT_EQ(f.MoveablePanel->geometry(), QRect(scale(12), scale(54), scale(638), scale(483)));
        EXPECT_EQ(f.Label1->geometry(), QRect(scale(106), scale(325), scale(225), scale(36)));
        EXPECT_EQ(f.Scenes[6]->geometry(), QRect(scale(448), scale(49), scale(160), scale(120)));
        EXPECT_EQ(f.Label1->font().pointSize(), scale(18));
        EXPECT_EQ(f.MsgLbl->font().pointSize(), scale(20));
        EXPECT_EQ(f.WorldCount->Font().pointSize(), scale(58));
        EXPECT_EQ(f.WorldCount->pos(), QPoint(scale(167), scale(351)));
        // The message line stays at the bottom of the panel, full width.
        EXPECT_EQ(f.MsgLbl->geometry(),
                  QRect(0, f.MoveablePanel->height() - scale(33), f.MoveablePanel->width(), scale(33)));
        if (c.target) {
            EXPECT_LT(f.WorldCount->width(), digitsWidthBefore);
        }
    }
}

TEST_F(MainFormTest, automaticWebUpdateShowsTheFilesFiguresWithinSevenSeconds)
{
    TestHttpServer server;
    server.writeFile(QStringLiteral("webstats.txt"), "WorldPresentPeople=7,777,777,777\r\n"
                                                     "WorldPresentRate=0\r\n"
                                                     "WorldYearlyRateDecay=0\r\n"
                                                     "ZorelPresentPeople=4,444,444,444\r\n"
                                                     "ZorelGrowthPerSecond=0.00\r\n"
                                                     "ScreenSaverMsg=Fresh figures\r\n");
    SettingsStore::instance().setSettingValue(stats::WebUpdateUrl,
                                              server.url(QStringLiteral("/files/webstats.txt")));
    platform::FakeNetworkConnection online;
    platform::ScopedService<platform::NetworkConnection> useOnline(online);

    TMainForm& f = start(SaverMode::Saver);
    QElapsedTimer clock;
    clock.start();
    while (f.ZorelCount->Caption() != QStringLiteral("4444444444") && clock.elapsed() < 7000)
        QTest::qWait(50);
    EXPECT_EQ(f.ZorelCount->Caption(), QStringLiteral("4444444444"));
    EXPECT_EQ(f.WorldCount->Caption(), QStringLiteral("7777777777"));
    EXPECT_EQ(f.MsgLbl->text(), QStringLiteral("Fresh figures"));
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
    EXPECT_TRUE(f.FirstWebUpdateTimer->isActive());
    EXPECT_EQ(f.FirstWebUpdateTimer->interval(), 5000);
    EXPECT_EQ(f.WebUpdateTimer10Min->interval(), 600000);
    f.FirstWebUpdateTimerTimer();
    f.WebUpdateTimer10MinTimer();
    EXPECT_FALSE(f.FirstWebUpdateTimer->isActive());
    QTest::qWait(300);
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
