#include "X11ProgramTest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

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

class SaverX11Test : public X11ProgramTest {
protected:
    void pointerTo(int x0, int y0)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(x0), QString::number(y0)});
    }

    // Starts a full-screen run and waits until its window covers the screen.
    void startFullScreen(const QString& mode)
    {
        saver.start({mode});
        ASSERT_TRUE(eventually([this] {
            for (const auto& [id, size] : x.children(x.rootWindow())) {
                if (size == QSize(1024, 768))
                    return true;
            }
            return false;
        })) << "no full-screen window appeared";
        // Let the window settle and take the pointer's first position.
        QThread::msleep(500);
    }

    // The run keeps going for a while: it ignored what came before.
    bool keepsRunning() { return !saver.waitForExit(1000); }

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
    pointerTo(500, 500);
    startFullScreen(QStringLiteral("/s"));
    // The first move only records where the pointer is.
    pointerTo(501, 500);
    QThread::msleep(100);
    pointerTo(502, 501);
    QThread::msleep(100);
    pointerTo(500, 499);
    EXPECT_TRUE(keepsRunning());
    pointerTo(503, 500);
    expectNormalEnd();
}

TEST_F(SaverX11Test, windowEndsOnEscButNotOnX)
{
    startFullScreen(QStringLiteral("/w"));
    key(QStringLiteral("x"));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(keepsRunning());
    key(QStringLiteral("Escape"));
    expectNormalEnd();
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
    EXPECT_TRUE(eventually([&] { return x.children(parent.id()).first().second == QSize(320, 240); }));

    pointerTo(100, 100);
    key(QStringLiteral("a"));
    key(QStringLiteral("Escape"));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    pointerTo(200, 150);
    EXPECT_TRUE(keepsRunning());

    parent.destroy();
    expectNormalEnd();
}

TEST_F(SaverX11Test, previewOfAWindowThatDoesNotExistEndsAtOnceAndShowsNothing)
{
    ForeignParent gone(x, QSize(320, 240));
    const unsigned goneId = gone.id();
    ASSERT_NE(goneId, 0u);
    gone.destroy();
    for (const QString& handle : {QStringLiteral("0"), QString::number(goneId)}) {
        SCOPED_TRACE(handle.toStdString());
        saver.start({QStringLiteral("/p"), handle});
        ASSERT_TRUE(saver.waitForExit(5000));
        EXPECT_EQ(saver.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(xdg.userRegistryFile()));
        EXPECT_FALSE(QFile::exists(xdg.machineRegistryFile()));
    }
}

TEST_F(SaverX11Test, daemonHackFillsTheDaemonsWindowAndEndsOnTermination)
{
    ForeignParent daemonWindow(x, QSize(640, 480));
    ASSERT_NE(daemonWindow.id(), 0u);
    QProcessEnvironment environment = saver.process().processEnvironment();
    environment.insert(QStringLiteral("XSCREENSAVER_WINDOW"),
                       QStringLiteral("0x%1").arg(daemonWindow.id(), 0, 16));
    saver.process().setProcessEnvironment(environment);
    saver.start({QStringLiteral("--root")});
    ASSERT_TRUE(eventually([&] {
        const auto children = x.children(daemonWindow.id());
        return !children.isEmpty() && children.first().second == QSize(640, 480);
    }));
    key(QStringLiteral("a"));
    EXPECT_TRUE(keepsRunning());
    saver.terminate();
    expectNormalEnd();
}

} // namespace
