/*
 * Tests TAboutBox against its Qt Designer form file: the layout, fonts and texts, where it stands
 * on the screen, and a hidden credits panel. Typing one of three codes brings up that panel. A
 * timer then slides the four credit lines back toward their laid-out places. A click on the panel
 * puts it away, the links open addresses through the browser service, and Enter closes the box
 * through OK. The fixture shows and activates the box with a FakeWebBrowser installed. Tests move
 * the slide forward by emitting the timer's timeout themselves, and they measure progress as the
 * credit lines' distance from home.
 */
#include "dialogs/AboutBox.h"
#include "platform/Service.h"
#include "platform/fakes/FakeWebBrowser.h"
#include "tests/support/FindControl.h"
#include "tests/support/FormChecks.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowInput.h"

#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using dialogs::TAboutBox;

namespace {

const FormFile& aboutForm()
{
    // A function-local static, so the form file is read once and shared by every test.
    static const FormFile form(QStringLiteral("dialogs/AboutBox.ui"));
    return form;
}

// Where the form lays a control out; the credit lines stand there once they have come in.
QRect laidOut(const char* objectName)
{
    return aboutForm().geometry(QString::fromLatin1(objectName));
}

class AboutBoxTest : public ::testing::Test {
protected:
    AboutBoxTest()
    {
        // Shown and active, so that typing and clicks go through its window as the window system's do.
        box.show();
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    }

    template <class Control>
    Control* the(const char* objectName) const
    {
        return control<Control>(box, QString::fromLatin1(objectName));
    }
    QFrame* credits() const { return the<QFrame>("SpecialPanel"); }
    QTimer* slideTimer() const { return the<QTimer>("Timer1"); }

    // How far the credit lines still have to go; the four lines agree on it. (The box's own timer may have
    // ticked while a key or a click was handled, so tests read the distance instead of assuming it.)
    int distanceFromHome() const
    {
        // The developer line comes in from the left, the designer line from the right, and the two
        // web links from above and below. Each difference is taken so the result is positive while
        // away, and all four must agree.
        const int distance = laidOut("DeveloperLbl").x() - the<QLabel>("DeveloperLbl")->x();
        EXPECT_EQ(the<QLabel>("DesignerLbl")->x() - laidOut("DesignerLbl").x(), distance);
        EXPECT_EQ(laidOut("DeveloperWebLink").y() - the<QLabel>("DeveloperWebLink")->y(), distance);
        EXPECT_EQ(the<QLabel>("DesignerWebLink")->y() - laidOut("DesignerWebLink").y(), distance);
        return distance;
    }

    // Emitting timeout through the meta-object runs whatever is connected to it at once, without
    // waiting out the 10 ms interval.
    void tick() const { QMetaObject::invokeMethod(slideTimer(), "timeout"); }
    int tickUntilStopped() const
    {
        int ticks = 0;
        // A slide is at most 280 pixels at 7 a tick, which is 40 ticks. The bound stops a timer
        // that never stops after 41 ticks, a count no test expects, so the test fails instead of
        // hanging.
        while (slideTimer()->isActive() && ticks <= 40) {
            tick();
            ++ticks;
        }
        return ticks;
    }

    platform::FakeWebBrowser browser;
    platform::ScopedService<platform::WebBrowser> browserInstalled{browser};
    TAboutBox box;
};

TEST_F(AboutBoxTest, showsItsPartsAtTheirPlacesInTheDialogFontsWithTheCreditsHidden)
{
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About..."));
    EXPECT_EQ(box.windowType(), Qt::Tool);
    EXPECT_EQ(box.minimumSize(), box.maximumSize());

    // Version is left out here because its width depends on the font; its centre, top and height
    // are checked below instead.
    expectLaidOutAsTheFormSays(box, aboutForm(), {QStringLiteral("Version")});
    // "Version 1.81" may be wider in this font than in the one it was laid out for; it stays centred there.
    const QRect version = the<QLabel>("Version")->geometry();
    // A tolerance of 1 allows for rounding when the width difference is odd.
    EXPECT_NEAR(version.center().x(), laidOut("Version").center().x(), 1);
    EXPECT_EQ(version.top(), laidOut("Version").top());
    EXPECT_EQ(version.height(), laidOut("Version").height());

    expectLabelsShowTheirWholeText(box);
    // Every label with text is plain text, so markup in a text would be shown as written.
    for (const QLabel* text : box.findChildren<QLabel*>()) {
        if (!text->text().isEmpty()) {
            EXPECT_EQ(text->textFormat(), Qt::PlainText) << text->objectName().toStdString();
        }
    }
    EXPECT_EQ(the<QLabel>("ProductName")->text(), QStringLiteral("The ZOREL Film Project Screen Saver"));
    EXPECT_EQ(the<QLabel>("Version")->text(), QStringLiteral("Version 1.81"));

    const QFontInfo dialogFont(the<QLabel>("ProductName")->font());
    EXPECT_EQ(dialogFont.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(dialogFont.pixelSize(), 11);
    const QFontInfo creditFont(the<QLabel>("DesignerLbl")->font());
    EXPECT_EQ(creditFont.family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(creditFont.pixelSize(), 19);
    EXPECT_TRUE(creditFont.bold() && creditFont.italic());

    // The panel starts at or below Panel1's bottom edge, where it cannot be seen.
    EXPECT_GE(credits()->y(), the<QFrame>("Panel1")->height()) << "the credits lie out of view";
    EXPECT_FALSE(slideTimer()->isActive());
    EXPECT_EQ(slideTimer()->interval(), 10);
    EXPECT_TRUE(the<QPushButton>("OKButton")->isDefault());
}

TEST(AboutBox, standsInTheMiddleOfTheScreenNotOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(10, 10, 100, 100);
    owner.show();
    TAboutBox box(&owner);
    box.show();
    // The window system adds the frame only once the box is shown: the box is placed before that.
    const QSize frame = box.frameGeometry().size() - box.size();
    const QPoint offCentre = box.geometry().center() - box.screen()->geometry().center();
    EXPECT_LE(offCentre.manhattanLength(), (frame.width() + frame.height()) / 2 + 1);
}

// What reaches the focused control, to show that the box only looks at the keys.
struct KeyLog : QObject {
    QString typed;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            typed += static_cast<QKeyEvent*>(event)->text();
        return false;
    }
};

TEST(AboutBox, aCodeTypedInEitherCaseAfterAnythingBringsUpTheCreditsFarFromHome)
{
    struct Case {
        const char* typed;
        bool reveals;
    };
    // The codes are kvo, blan and gusk in any case, and they may follow other letters, as in
    // "kkvo" and "blablan". A space or hyphen inside a code breaks it, and "gus" alone is
    // incomplete.
    const std::vector<Case> cases = {
        {"kvo", true},     {"BLAN", true},  {"gUsK", true}, {"hello kvo", true}, {"kkvo", true},
        {"blablan", true}, {"kv o", false}, {"gus", false}, {"bla-n", false},
    };
    for (const Case& c : cases) {
        TAboutBox fresh;
        fresh.show();
        fresh.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fresh));
        KeyLog focused;
        QWidget* focus = fresh.focusWidget();
        ASSERT_NE(focus, nullptr);
        focus->installEventFilter(&focused);

        typeThroughWindow(&fresh, QString::fromLatin1(c.typed));

        const auto* panel = control<QFrame>(fresh, QStringLiteral("SpecialPanel"));
        // A revealed panel stands at the top left of the box; otherwise it stays where the form
        // lays it.
        EXPECT_EQ(panel->pos(), c.reveals ? QPoint(0, 0) : laidOut("SpecialPanel").topLeft()) << c.typed;
        EXPECT_EQ(control<QTimer>(fresh, QStringLiteral("Timer1"))->isActive(), c.reveals) << c.typed;
        if (c.reveals) {
            // Right after the code the lines start more than 200 pixels from home.
            EXPECT_GT(laidOut("DeveloperLbl").x() -
                          control<QLabel>(fresh, QStringLiteral("DeveloperLbl"))->x(),
                      200)
                << c.typed;
        }
        EXPECT_EQ(focused.typed, QString::fromLatin1(c.typed)) << "every key goes on to the focused control";
    }
}

TEST_F(AboutBoxTest, theCreditsComeHomeSevenPixelsATickAndStopThere)
{
    typeThroughWindow(&box, QStringLiteral("kvo"));
    const int distance = distanceFromHome();
    ASSERT_GT(distance, 0);
    // The distance is a whole number of 7-pixel steps, and at most 280, which is 40 ticks.
    EXPECT_EQ(distance % 7, 0);
    EXPECT_LE(distance, 280);

    tick();
    EXPECT_EQ(distanceFromHome(), distance - 7);
    // One tick has already been taken, so what is left is (distance - 7) / 7 ticks; from 280, for
    // example, 273 remain, which is 39 ticks.
    EXPECT_EQ(tickUntilStopped(), (distance - 7) / 7);
    EXPECT_EQ(distanceFromHome(), 0);
    EXPECT_EQ(credits()->pos(), QPoint(0, 0));
}

TEST_F(AboutBoxTest, aCodeTypedWhileTheCreditsSlideStartsTheSlideOver)
{
    typeThroughWindow(&box, QStringLiteral("kvo"));
    // Twenty ticks of 7 pixels cover 140 pixels, so no more than 140 remain.
    for (int i = 0; i < 20; ++i)
        tick();
    ASSERT_LE(distanceFromHome(), 140);

    // A second code restarts the slide from far away, farther than the 140 left before it.
    typeThroughWindow(&box, QStringLiteral("gusk"));
    const int distance = distanceFromHome();
    EXPECT_GT(distance, 140);
    EXPECT_EQ(tickUntilStopped(), distance / 7);
    EXPECT_EQ(distanceFromHome(), 0);
}

TEST_F(AboutBoxTest, aClickOnThePanelPutsItAwayAndLeavesTheSlideAndTheTypedLetters)
{
    // "kvo" reveals the panel, and "bl" is the start of "blan".
    typeThroughWindow(&box, QStringLiteral("kvobl"));
    // (3, 3) is on the panel itself, clear of the credit lines.
    clickThroughWindow(credits(), QPoint(3, 3));
    EXPECT_EQ(credits()->pos(), laidOut("SpecialPanel").topLeft());
    EXPECT_TRUE(slideTimer()->isActive()) << "the slide goes on out of sight";

    // "an" completes "blan" with the "bl" typed before the click.
    typeThroughWindow(&box, QStringLiteral("an"));
    EXPECT_EQ(credits()->pos(), QPoint(0, 0)) << "the letters typed before the click still count";
    tickUntilStopped();
    EXPECT_EQ(distanceFromHome(), 0);

    for (const char* line : {"DeveloperLbl", "DesignerLbl"})
        clickThroughWindow(the<QLabel>(line));
    EXPECT_EQ(credits()->pos(), QPoint(0, 0)) << "a click on a credit line is no click on the panel";
}

TEST_F(AboutBoxTest, aClickOnALinkOpensItsAddressAndLeavesTheCreditsUp)
{
    // Label3 is clicked before any code is typed; its address is first in the list, before the two
    // credit links opened after the slide ends.
    clickThroughWindow(the<QLabel>("Label3"));
    typeThroughWindow(&box, QStringLiteral("kvo"));
    tickUntilStopped();
    clickThroughWindow(the<QLabel>("DeveloperWebLink"));
    clickThroughWindow(the<QLabel>("DesignerWebLink"));

    EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl(QStringLiteral("http://www.zorelfilm.org")),
                                           QUrl(QStringLiteral("http://www.zorelfilm.org/software")),
                                           QUrl(QStringLiteral("http://www.zorelfilm.org/design"))}));
    EXPECT_EQ(credits()->pos(), QPoint(0, 0));
}

TEST(AboutBox, enterClosesTheBoxThroughOK)
{
    TAboutBox box;
    QSignalSpy okPressed(control<QPushButton>(box, QStringLiteral("OKButton")), &QPushButton::clicked);
    // exec() runs its own event loop, so the key press is queued with a zero timer to run inside
    // that loop.
    QTimer::singleShot(0, &box, [&box] {
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        QTest::keyClick(box.windowHandle(), Qt::Key_Return);
    });
    // Should Enter not close it, the box is cancelled, so the test fails instead of waiting for ever.
    QTimer::singleShot(10000, &box, &QDialog::reject);
    // Only OK's accept gives Accepted; the fallback reject gives Rejected.
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_EQ(okPressed.count(), 1);
}

} // namespace
