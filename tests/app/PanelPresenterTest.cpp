/*
 * Drives TMainForm against a fake drift surface registered as the DriftSurfaces service, and after
 * each change compares the fake's screen with windowWithPanel for the form through
 * imageDifference, where an empty string means a match. The fixture resets the saver display to
 * window mode, builds the form with steppedForm, shows it at 800 by 600 and moves the panel with
 * driftStep. In these tests the panel starts at (12, 54) and moves one pixel right and down per
 * step. The tests follow the digit cells the fake records as drawn and the character pictures it
 * keeps, and end with the plain child-widget path taken when the fake reports no support.
 */
#include "app/MainForm.h"
#include "controls/DigitPanel.h"
#include "platform/Service.h"
#include "platform/fakes/FakeDriftSurface.h"
#include "stats/SettingsStore.h"
#include "tests/support/FindControl.h"
#include "tests/support/ImageDifference.h"
#include "tests/support/SaverDisplay.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using saverhost::SaverMode;
using stats::SettingsStore;

namespace {

// The form with a display server that keeps the panel's picture, played by the fake surface.
class PanelPresenterTest : public ::testing::Test {
protected:
    void SetUp() override { resetSaverDisplay(SaverMode::Window); }

    // Assigning to the unique_ptr destroys any earlier form, so a test may call this once per pass
    // of a loop.
    TMainForm& showForm()
    {
        form = steppedForm();
        return show();
    }

    TMainForm& show()
    {
        form->resize(800, 600);
        form->show();
        // Runs pending events once, so that what show and resize queued has taken effect before
        // the test checks anything.
        QCoreApplication::processEvents();
        return *form;
    }

    QImage expectedScreen() const { return windowWithPanel(*form); }

    // Steps the panel the given number of times, then runs pending events once, so that anything
    // the steps queued is handled before the checks.
    void drift(int ticks)
    {
        for (int tick = 0; tick < ticks; ++tick)
            form->driftStep();
        QCoreApplication::processEvents();
    }

    QWidget* panel() const { return panelOf(*form); }
    controls::TDigitPanel* digits(const QString& objectName) const
    {
        return control<controls::TDigitPanel>(*form, objectName);
    }

    // Members are destroyed in reverse order: the form goes first, then the service scope, so the
    // fake outlives both.
    platform::FakeDriftSurfaces surfaces;
    platform::ScopedService<platform::DriftSurfaces> useSurfaces{surfaces};
    std::unique_ptr<TMainForm> form;
};

TEST_F(PanelPresenterTest, windowShowsThePanelAsItDriftsAndChanges)
{
    TMainForm& f = showForm();
    ASSERT_NE(surfaces.last, nullptr);
    // When a surface exists, the panel widget itself stays hidden and its picture reaches the
    // screen through the fake.
    EXPECT_TRUE(panel()->isHidden());

    drift(5);
    // Five steps from (12, 54), one pixel right and down each.
    EXPECT_EQ(panel()->pos(), QPoint(17, 59));
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());

    // Counters, a scene step and a new message line, shown without a drift step.
    digits(QStringLiteral("WorldCount"))->SetCaption(QStringLiteral("6123456789"));
    digits(QStringLiteral("ZorelCount"))->SetCaption(QStringLiteral("12"));
    f.showNextScene();
    f.showNextScene();
    SettingsStore::instance().setSettingValue(stats::ScreenSaverMsg, QStringLiteral("Now in cinemas"));
    f.ApplyStatistics();
    QCoreApplication::processEvents();
    // Only an event pass has run since the changes, so the presenter sends them without waiting
    // for a drift step.
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());

    // Only what changed is drawn again, once: one digit is one digit cell.
    surfaces.last->drawn.clear();
    controls::TDigitPanel* zorelCount = digits(QStringLiteral("ZorelCount"));
    zorelCount->SetCaption(QStringLiteral("13"));
    drift(1);
    // The digit panel lies inside the moving panel, so its pos() turns a cellRect into the moving
    // panel's coordinates. Changing 12 to 13 alters only cell 1, the rightmost.
    const QRect cell = zorelCount->cellRect(1).translated(zorelCount->pos());
    EXPECT_EQ(surfaces.last->drawn, QList<QRect>{cell});
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());
    // The picture handed to the surface matches the moving panel's current size exactly.
    EXPECT_EQ(surfaces.last->picture.size(), panel()->size());
}

TEST_F(PanelPresenterTest, eachCharacterGoesUpOnceAndIsCopiedFromThenOn)
{
    showForm();
    controls::TDigitPanel* zorelCount = digits(QStringLiteral("ZorelCount"));
    zorelCount->SetCaption(QStringLiteral("12"));
    drift(1);
    // The first caption puts character pictures into the fake's keep.
    EXPECT_FALSE(surfaces.last->kept.isEmpty());
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());

    const qsizetype keptBefore = surfaces.last->kept.size();
    surfaces.last->drawn.clear();
    zorelCount->SetCaption(QStringLiteral("21"));
    drift(1);
    // The 2 and the 1 were both kept for "12", so swapping them keeps nothing new. Both cells are
    // still drawn, cell 1 first, from the pictures already kept.
    EXPECT_EQ(surfaces.last->kept.size(), keptBefore);
    EXPECT_EQ(surfaces.last->drawn, (QList<QRect>{zorelCount->cellRect(1).translated(zorelCount->pos()),
                                                  zorelCount->cellRect(2).translated(zorelCount->pos())}));
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());
}

TEST_F(PanelPresenterTest, digitCellsUnderAnotherControlAreDrawnWithIt)
{
    form = steppedForm();
    controls::TDigitPanel* worldCount = digits(QStringLiteral("WorldCount"));
    // The Earth stacked over the left cells of the world counter before the window shows.
    QLabel* earth = control<QLabel>(*form, QStringLiteral("EarthImage"));
    // This is done before show, so the presenter starts out with the label already stacked above
    // the counter.
    earth->move(worldCount->pos());
    earth->raise();
    show();
    drift(1);
    worldCount->SetCaption(QStringLiteral("6987654321"));
    drift(1);
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());
}

TEST_F(PanelPresenterTest, digitsOfAnOldLayoutGiveWayToTheNewOneInTheSamePass)
{
    // The panel grows or shrinks after its new digits were handed over as pictures of the old slots.
    for (const double scale : {1.5, 0.5}) {
        showForm();
        controls::TDigitPanel* worldCount = digits(QStringLiteral("WorldCount"));
        worldCount->SetCaption(QStringLiteral("6987654321"));
        QFont font = worldCount->Font();
        font.setPointSizeF(font.pointSizeF() * scale);
        worldCount->SetFont(font);
        drift(1);
        EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString()) << "scale " << scale;
    }
}

TEST_F(PanelPresenterTest, everyDriftStepReachesTheScreenInItsOwnTick)
{
    showForm();
    digits(QStringLiteral("ZorelCount"))->SetCaption(QStringLiteral("42"));
    // No pass of the event loop between the steps: nothing else would send the requests on.
    for (int tick = 1; tick <= 3; ++tick) {
        form->driftStep();
        // There is no event pass between steps, so each step must carry its own move and picture
        // to the screen.
        EXPECT_EQ(surfaces.last->shown.topLeft(), QPoint(12 + tick, 54 + tick));
        EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());
    }
}

TEST_F(PanelPresenterTest, shortenedPanelLeavesNothingBehind)
{
    SettingsStore::instance().setSettingValue(stats::ScreenSaverMsg, QString());
    showForm();
    drift(3);
    // 443 is the panel height with the message cleared. 483 grows it by 40, and 300 cuts it short,
    // which must leave no stale rows below.
    EXPECT_EQ(panel()->height(), 443);
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());

    panel()->resize(638, 483);
    drift(2);
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());
    panel()->resize(638, 300);
    drift(1);
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());
}

TEST_F(PanelPresenterTest, panelRescaledBetweenDriftStepsIsShownAtOnce)
{
    TMainForm& f = showForm();
    drift(2);
    f.resize(800, 480);
    // The fake screen becomes a black image of the new window size, so any leftover of the old
    // picture would show up as a difference.
    surfaces.last->screen = QImage(f.size(), QImage::Format_RGB32);
    surfaces.last->screen.fill(Qt::black);
    f.fitToScreenHeight();
    QCoreApplication::processEvents();
    // 638 * 76 / 96 is 505 in integer arithmetic.
    EXPECT_EQ(panel()->width(), 638 * 76 / 96);
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());
}

TEST_F(PanelPresenterTest, withoutAPictureKeeperThePanelIsAChildWidget)
{
    // Without support the fake never hands out a surface, so surfaces.last stays null. The panel
    // is then a visible child, and after two steps it sits at (14, 56) as in the surface case.
    surfaces.supported = false;
    showForm();
    EXPECT_EQ(surfaces.last, nullptr);
    EXPECT_TRUE(panel()->isVisible());
    drift(2);
    EXPECT_EQ(panel()->pos(), QPoint(14, 56));
}

} // namespace
