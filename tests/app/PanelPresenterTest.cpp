#include "app/PanelPresenter.h"
#include "app/MainForm.h"
#include "controls/DigitPanel.h"
#include "platform/Service.h"
#include "platform/fakes/FakeDriftSurface.h"
#include "stats/SettingsStore.h"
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

    TMainForm& showForm()
    {
        form = steppedForm();
        form->resize(800, 600);
        form->show();
        QCoreApplication::processEvents();
        return *form;
    }

    QImage expectedScreen() const { return windowWithPanel(*form); }

    void drift(int ticks)
    {
        for (int tick = 0; tick < ticks; ++tick)
            form->MoveTimerTimer();
        QCoreApplication::processEvents();
    }

    platform::FakeDriftSurfaces surfaces;
    platform::ScopedService<platform::DriftSurfaces> useSurfaces{surfaces};
    std::unique_ptr<TMainForm> form;
};

TEST_F(PanelPresenterTest, windowShowsThePanelAsItDriftsAndChanges)
{
    TMainForm& f = showForm();
    ASSERT_TRUE(f.panelPresenter().keepsPicture());
    ASSERT_NE(surfaces.last, nullptr);
    EXPECT_TRUE(f.MoveablePanel->isHidden());

    drift(5);
    EXPECT_EQ(f.MoveablePanel->pos(), QPoint(17, 59));
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());

    // Counters, a scene step and a new message line, shown without a drift step.
    f.WorldCount->SetCaption(QStringLiteral("6123456789"));
    f.ZorelCount->SetCaption(QStringLiteral("12"));
    f.SceneTimerTimer();
    f.SceneTimerTimer();
    SettingsStore::instance().setSettingValue(stats::ScreenSaverMsg, QStringLiteral("Now in cinemas"));
    f.ApplyStatistics();
    QCoreApplication::processEvents();
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());

    // Only what changed is drawn again, once: one digit is one digit cell.
    surfaces.last->drawn.clear();
    f.ZorelCount->SetCaption(QStringLiteral("13"));
    drift(1);
    const QRect cell = f.ZorelCount->cellRect(1).translated(f.ZorelCount->pos());
    EXPECT_EQ(surfaces.last->drawn, QList<QRect>{cell});
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());
    EXPECT_EQ(surfaces.last->picture.size(), f.MoveablePanel->size());
}

TEST_F(PanelPresenterTest, shortenedPanelLeavesNothingBehind)
{
    SettingsStore::instance().setSettingValue(stats::ScreenSaverMsg, QString());
    TMainForm& f = showForm();
    drift(3);
    EXPECT_EQ(f.MoveablePanel->height(), 443);
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());

    f.MoveablePanel->resize(638, 483);
    drift(2);
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());
    f.MoveablePanel->resize(638, 300);
    drift(1);
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());
}

TEST_F(PanelPresenterTest, panelRescaledBetweenDriftStepsIsShownAtOnce)
{
    TMainForm& f = showForm();
    drift(2);
    f.resize(800, 480);
    surfaces.last->screen = QImage(f.size(), QImage::Format_RGB32);
    surfaces.last->screen.fill(Qt::black);
    f.FormShow();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.MoveablePanel->width(), 638 * 76 / 96);
    EXPECT_EQ(imageDifference(surfaces.last->screen, expectedScreen()), QString());
}

TEST_F(PanelPresenterTest, withoutAPictureKeeperThePanelIsAChildWidget)
{
    surfaces.supported = false;
    TMainForm& f = showForm();
    EXPECT_FALSE(f.panelPresenter().keepsPicture());
    EXPECT_TRUE(f.MoveablePanel->isVisible());
    drift(2);
    EXPECT_EQ(f.MoveablePanel->pos(), QPoint(14, 56));
}

} // namespace
