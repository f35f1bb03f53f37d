// The drifting panel as a real X server shows it: the program runs on the xcb platform against a private
// Xvfb, and the window's pixels are read back from the server.
#include "X11Session.h"
#include "app/MainForm.h"
#include "controls/DigitPanel.h"
#include "tests/support/ImageDifference.h"
#include "tests/support/SaverDisplay.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PanelOnScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        session = new X11Session({900, 640});
        ASSERT_TRUE(session->ready());
        qputenv("DISPLAY", session->display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        static int argc = 1;
        static char name[] = "panel_on_screen_test";
        static char* argv[] = {name, nullptr};
        application = new QApplication(argc, argv);
    }

    static void TearDownTestSuite()
    {
        delete application;
        delete session;
    }

    void SetUp() override
    {
        ASSERT_NE(application, nullptr);
        resetSaverDisplay(saverhost::SaverMode::Window);
        form = steppedForm();
        form->setGeometry(0, 0, 800, 600);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QTest::qWait(50);
    }

    // The window's pixels as the X server holds them.
    QImage windowPixels() const
    {
        QCoreApplication::processEvents();
        return form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    QImage expectedPixels() const { return windowWithPanel(*form); }

    static inline X11Session* session = nullptr;
    static inline QApplication* application = nullptr;
    std::unique_ptr<TMainForm> form;
};

TEST_F(PanelOnScreenTest, serverKeepsThePanelAndShowsEachStepAndChange)
{
    // The X server keeps the panel's picture, so Qt does not paint the panel.
    ASSERT_TRUE(panelOf(*form)->isHidden());
    EXPECT_EQ(imageDifference(windowPixels(), expectedPixels()), QString());

    for (int tick = 0; tick < 7; ++tick)
        form->driftStep();
    EXPECT_EQ(imageDifference(windowPixels(), expectedPixels()), QString());

    control<controls::TDigitPanel>(*form, QStringLiteral("WorldCount"))
        ->SetCaption(QStringLiteral("6987654321"));
    form->showNextScene();
    EXPECT_EQ(imageDifference(windowPixels(), expectedPixels()), QString());
    // Characters the server already keeps, in other cells.
    control<controls::TDigitPanel>(*form, QStringLiteral("WorldCount"))
        ->SetCaption(QStringLiteral("6123456789"));
    form->driftStep();
    EXPECT_EQ(imageDifference(windowPixels(), expectedPixels()), QString());

    // Bouncing back over the right edge.
    QWidget* panel = panelOf(*form);
    panel->move(form->width() - panel->width() - 1, 40);
    for (int tick = 0; tick < 4; ++tick)
        form->driftStep();
    EXPECT_EQ(imageDifference(windowPixels(), expectedPixels()), QString());
}

TEST_F(PanelOnScreenTest, panelThatShrinksOrJumpsLeavesNothingBehind)
{
    QWidget* panel = panelOf(*form);
    const std::pair<QSize, QPoint> changes[] = {
        {{600, 300}, {40, 60}},   // smaller, stepping on
        {{600, 300}, {20, 250}},  // down and left, overlapping where it was
        {{638, 483}, {150, 10}},  // larger, up and right
        {{300, 200}, {480, 400}}, // well away from where it was
    };
    for (const auto& [size, place] : changes) {
        panel->resize(size);
        panel->move(place);
        form->driftStep();
        EXPECT_EQ(imageDifference(windowPixels(), expectedPixels()), QString())
            << place.x() << "," << place.y();
    }
}

TEST_F(PanelOnScreenTest, eachDriftStepReachesTheScreenOnItsOwn)
{
    for (int tick = 0; tick < 5; ++tick)
        form->driftStep();
    // The event loop does not run here, so nothing but the steps themselves can have sent them on.
    const QImage expected = expectedPixels();
    const QRect window(form->mapToGlobal(QPoint(0, 0)), form->size());
    QImage seen = session->grab(window);
    for (int wait = 0; wait < 50 && imageDifference(seen, expected) != QString(); ++wait) {
        QThread::msleep(10);
        seen = session->grab(window);
    }
    EXPECT_EQ(imageDifference(seen, expected), QString());
}

TEST_F(PanelOnScreenTest, exposedWindowIsRepaintedWithThePanel)
{
    for (int tick = 0; tick < 3; ++tick)
        form->driftStep();
    QWidget cover;
    cover.setGeometry(100, 100, 400, 300);
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    cover.hide();
    QTest::qWait(100);
    EXPECT_EQ(imageDifference(windowPixels(), expectedPixels()), QString());
}

} // namespace
