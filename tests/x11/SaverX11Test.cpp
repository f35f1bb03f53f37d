#include "X11ProgramTest.h"
#include "tests/support/ImageDifference.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Waits up to timeoutMs for the condition, checking it every 50 ms.
bool eventually(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QImage blackImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

bool allTransparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

class SaverX11Test : public X11ProgramTest {
protected:
    using X11ProgramTest::X11ProgramTest;

    void pointerTo(int x0, int y0)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(x0), QString::number(y0)});
    }
    void pointerTo(QPoint at) { pointerTo(at.x(), at.y()); }

    // The program's window that covers exactly this part of the screen, or 0.
    unsigned windowAt(const QRect& place) const
    {
        for (const auto& [id, geometry] : x.children(x.rootWindow())) {
            if (geometry == place)
                return id;
        }
        return 0;
    }

    // Starts a full-screen run and waits until a window covers each monitor.
    void startFullScreen(const QString& mode)
    {
        saver.start({mode});
        ASSERT_TRUE(eventually([this] {
            return std::all_of(monitors.begin(), monitors.end(),
                               [this](const QRect& m) { return windowAt(m); });
        })) << "not every monitor got its window";
        // Let the windows settle and take the pointer's first position.
        QThread::msleep(500);
    }

    bool showsBlack(const QRect& area) const
    {
        return imageDifference(x.grab(area), blackImage(area.size())).isEmpty();
    }

    // The run keeps going for a while: it ignored what came before.
    bool keepsRunning() { return !saver.waitForExit(1000); }

    // A saver started with the pointer at `at`: the first move only records where the pointer is, moves
    // within a pixel of that go by, one of two pixels ends the run.
    void expectOnePixelIgnoredAndTwoEnd(QPoint at)
    {
        pointerTo(at);
        startFullScreen(QStringLiteral("/s"));
        pointerTo(at + QPoint(1, 0));
        QThread::msleep(100);
        pointerTo(at + QPoint(2, 1));
        QThread::msleep(100);
        pointerTo(at + QPoint(0, -1));
        EXPECT_TRUE(keepsRunning());
        pointerTo(at + QPoint(3, 0));
        expectNormalEnd();
    }

    // A key that is not one of the window mode's and a click go by; Esc ends the run.
    void expectWindowRunEndsOnEscOnly()
    {
        key(QStringLiteral("x"));
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        EXPECT_TRUE(keepsRunning());
        key(QStringLiteral("Escape"));
        expectNormalEnd();
    }

    // The run ended by itself, the normal way: exit code 0 and the settings saved.
    void expectNormalEnd()
    {
        ASSERT_TRUE(saver.waitForExit(5000)) << "the run did not end";
        EXPECT_FALSE(saver.crashed());
        EXPECT_EQ(saver.exitCode(), 0);
        EXPECT_TRUE(QFile::exists(xdg.userRegistryFile()));
        EXPECT_TRUE(QFile::exists(xdg.machineRegistryFile()));
    }
};

TEST_F(SaverX11Test, saverEndsOnAKey)
{
    startFullScreen(QStringLiteral("/s"));
    key(QStringLiteral("a"));
    expectNormalEnd();
}

TEST_F(SaverX11Test, saverIgnoresAOnePixelMoveAndEndsOnTwo)
{
    expectOnePixelIgnoredAndTwoEnd(QPoint(500, 500));
}

TEST_F(SaverX11Test, windowEndsOnEscButNotOnX)
{
    startFullScreen(QStringLiteral("/w"));
    expectWindowRunEndsOnEscOnly();
}

TEST_F(SaverX11Test, terminationSignalEndsTheNormalWay)
{
    startFullScreen(QStringLiteral("/s"));
    saver.terminate();
    expectNormalEnd();
}

TEST_F(SaverX11Test, previewLivesInsideItsParentUntilTheParentGoes)
{
    ForeignParent parent(x, QSize(320, 240));
    ASSERT_NE(parent.id(), 0u);
    saver.start({QStringLiteral("/p"), QString::number(parent.id())});
    ASSERT_TRUE(eventually([&] { return !x.children(parent.id()).isEmpty(); })) << "no child window appeared";
    EXPECT_TRUE(eventually([&] { return x.children(parent.id()).first().second.size() == QSize(320, 240); }));

    pointerTo(100, 100);
    key(QStringLiteral("a"));
    key(QStringLiteral("Escape"));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    pointerTo(200, 150);
    EXPECT_TRUE(keepsRunning());

    parent.destroy();
    expectNormalEnd();
}

TEST_F(SaverX11Test, previewInAnythingButAWindowThatShowsEndsAtOnceAndShowsNothing)
{
    ForeignParent gone(x, QSize(320, 240));
    const unsigned goneId = gone.id();
    ASSERT_NE(goneId, 0u);
    gone.destroy();
    // Ids of things that exist but cannot hold a window that shows.
    const ForeignParent inputOnly(x, QSize(320, 240), QStringLiteral("input-only"));
    const ForeignParent pixmap(x, QSize(320, 240), QStringLiteral("pixmap"));
    ASSERT_NE(inputOnly.id(), 0u);
    ASSERT_NE(pixmap.id(), 0u);
    for (const unsigned handle : {0u, goneId, inputOnly.id(), pixmap.id()}) {
        SCOPED_TRACE(handle);
        saver.start({QStringLiteral("/p"), QString::number(handle)});
        ASSERT_TRUE(saver.waitForExit(5000));
        EXPECT_EQ(saver.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(xdg.userRegistryFile()));
        EXPECT_FALSE(QFile::exists(xdg.machineRegistryFile()));
    }
}

TEST_F(SaverX11Test, aScreenTheDisplayDoesNotHaveIsSaidInOneLine)
{
    saver.setEnvironment(QStringLiteral("DISPLAY"), x.display() + QStringLiteral(".7"));
    saver.expectNoDisplay({QStringLiteral("/s")}, QStringLiteral("no such screen"));
}

TEST_F(SaverX11Test, daemonHackFillsTheDaemonsWindowAndEndsOnTermination)
{
    ForeignParent daemonWindow(x, QSize(640, 480));
    ASSERT_NE(daemonWindow.id(), 0u);
    saver.setEnvironment(QStringLiteral("XSCREENSAVER_WINDOW"),
                         QStringLiteral("0x%1").arg(daemonWindow.id(), 0, 16));
    saver.start({QStringLiteral("--root")});
    ASSERT_TRUE(eventually([&] {
        const auto children = x.children(daemonWindow.id());
        return !children.isEmpty() && children.first().second.size() == QSize(640, 480);
    }));
    key(QStringLiteral("a"));
    EXPECT_TRUE(keepsRunning());
    saver.terminate();
    expectNormalEnd();
}

const QRect kMonitorA(0, 0, 1280, 1024);
const QRect kMonitorB(1280, 0, 1024, 768);

// A desk of two monitors of different sizes side by side, A the primary.
class TwoMonitorTest : public SaverX11Test {
protected:
    TwoMonitorTest()
        : SaverX11Test({kMonitorA, kMonitorB})
    {}
};

TEST_F(TwoMonitorTest, saverBlacksOutEveryMonitorAndShowsThePanelOnThePrimary)
{
    pointerTo(1600, 300);
    ASSERT_FALSE(allTransparent(x.cursor())) << "the desktop shows no cursor to hide";
    startFullScreen(QStringLiteral("/s"));
    EXPECT_TRUE(eventually([&] { return showsBlack(kMonitorB); }));
    EXPECT_FALSE(showsBlack(kMonitorA)) << "no panel on the primary";
    // Below B no monitor shows anything: the desktop stays as it was.
    EXPECT_EQ(x.grab(QRect(1280, 768, 1024, 256)).pixel(0, 0), qRgb(190, 190, 190));
    EXPECT_TRUE(allTransparent(x.cursor())) << "the cursor shows on the second monitor";
}

TEST_F(TwoMonitorTest, aMoveOnTheSecondMonitorEndsTheSaverAsOnThePrimary)
{
    expectOnePixelIgnoredAndTwoEnd(QPoint(1600, 300));
}

TEST_F(TwoMonitorTest, windowEndsOnlyOnItsKeysWhicheverMonitorHasTheFocus)
{
    startFullScreen(QStringLiteral("/w"));
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(windowAt(kMonitorB))});
    pointerTo(1600, 300);
    expectWindowRunEndsOnEscOnly();
}

TEST_F(TwoMonitorTest, monitorsThatComeAndGoWhileTheSaverRunsGetAndLoseTheirWindows)
{
    pointerTo(100, 1000);
    startFullScreen(QStringLiteral("/s"));
    x.removeMonitor(QStringLiteral("B"));
    EXPECT_TRUE(eventually([&] { return windowAt(kMonitorB) == 0; })) << "B's window stayed";
    x.addMonitor(QStringLiteral("B"), kMonitorB);
    EXPECT_TRUE(eventually([&] { return windowAt(kMonitorB) != 0 && showsBlack(kMonitorB); }))
        << "B got no black window";

    // Without A, Xvfb gives its output back to a monitor of the whole screen, which lies over B. The form
    // goes to whichever monitor is the primary now, and stays above the black.
    x.removeMonitor(QStringLiteral("A"));
    EXPECT_TRUE(keepsRunning());
    const QRect screen = kMonitorA | kMonitorB;
    EXPECT_TRUE(eventually([&] {
        const QImage seen = x.grab(screen);
        return !seen.isNull() && seen.pixel(screen.right(), screen.bottom()) == qRgb(0, 0, 0) &&
               !showsBlack(screen);
    })) << "not all of the screen is black but the panel";
    key(QStringLiteral("a"));
    expectNormalEnd();
}

} // namespace
