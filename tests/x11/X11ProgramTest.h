#pragma once

#include "X11Session.h"
#include "tests/support/SaverProcess.h"

#include <gtest/gtest.h>

// The real program on a private X server, driven with xdotool as a user would; a run still going at the end
// is killed.
class X11ProgramTest : public ::testing::Test {
protected:
    explicit X11ProgramTest(const QList<QRect>& desk = {QRect(0, 0, 1024, 768)})
        : monitors(desk)
        , x(desk)
    {}

    void SetUp() override { ASSERT_TRUE(x.ready()) << "Xvfb did not start"; }

    void TearDown() override
    {
        if (saver.running()) {
            saver.process().kill();
            saver.waitForExit(5000);
        }
    }

    QString xdotool(const QStringList& arguments) { return x.run(QStringLiteral("xdotool"), arguments); }
    void key(const QString& name) { xdotool({QStringLiteral("key"), name}); }

    // The primary first.
    const QList<QRect> monitors;
    X11Session x;
    TemporaryXdg xdg;
    SaverProcess saver{xdg, x.display()};
};
