/*
 * Tests TQenHotLabel's hover and click behaviour on a label placed on a shown form, with a
 * FakeWebBrowser installed as the WebBrowser service for the fixture's lifetime. Enter and leave
 * events are sent straight to the label, and clicks go through the window. Each notification
 * appends to a log the label's font colour and cursor as they stand when it arrives. Comparing
 * that log, and the browser's asked and opened lists, shows both the order of the steps and which
 * links get opened.
 */
#include "controls/QenHotLabel.h"
#include "platform/Service.h"
#include "platform/fakes/FakeWebBrowser.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using controls::TQenHotLabel;

namespace {

const QColor kNavy(0, 0, 128);

class QenHotLabelTest : public ::testing::Test {
protected:
    // The label is a child of the form, and the form is shown, so clicks sent through the window
    // can reach the label.
    QenHotLabelTest()
        : label(&form)
    {
        label.setText(QStringLiteral("www.example.org"));
        label.setGeometry(10, 10, 115, 13);
        // Navy is the resting colour, so the colour put back at leave can be told apart from the
        // hot blue and from black.
        label.SetFontColor(kNavy);
        // What each notification finds when it arrives, to show the order of the steps.
        QObject::connect(&label, &TQenHotLabel::mouseEntered,
                         [this] { log.append(QStringLiteral("entered ") + look()); });
        QObject::connect(&label, &TQenHotLabel::mouseLeft,
                         [this] { log.append(QStringLiteral("left ") + look()); });
        QObject::connect(&label, &TQenHotLabel::clicked, [this] {
            log.append(QStringLiteral("clicked, asked to open %1").arg(browser.asked.size()));
        });
        form.resize(200, 100);
        form.show();
    }

    // WA_SetCursor is set only while the label has a cursor of its own; without it the label shows
    // its parent's cursor, which the log records as "parent's".
    QString look() const
    {
        const QString cursor = label.testAttribute(Qt::WA_SetCursor) ? QString::number(label.cursor().shape())
                                                                     : QStringLiteral("parent's");
        return label.FontColor().name() + QStringLiteral(" cursor ") + cursor;
    }

    void enter()
    {
        // Local position (5, 5) lies inside the 115 by 13 label; the window and screen positions
        // add the label's offset of 10, 10 within the form.
        QEnterEvent event(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
        QApplication::sendEvent(&label, &event);
    }
    void leave()
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&label, &event);
    }

    platform::FakeWebBrowser browser;
    // Declared after the browser it refers to, so it is destroyed before the browser and
    // uninstalls it first.
    platform::ScopedService<platform::WebBrowser> browserInstalled{browser};
    QWidget form;
    // Declared after the form, so it is destroyed first; the form then no longer holds it as a
    // child to delete.
    TQenHotLabel label;
    QStringList log;
    // The cursor shape as a number, in the same form look() writes it.
    const QString hand = QString::number(Qt::PointingHandCursor);
};

TEST_F(QenHotLabelTest, IsHotBetweenEnterAndLeaveAndTellsAfterEachChange)
{
    EXPECT_EQ(label.HotColor(), QColor(Qt::blue));
    EXPECT_EQ(label.HotCursor(), Qt::PointingHandCursor);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);

    enter();
    leave();
    // The cursor set between the two hovers is what enter records this time, so the second leave
    // puts back the I-beam instead of unsetting the cursor.
    label.setCursor(Qt::IBeamCursor);
    enter();
    leave();

    EXPECT_EQ(log, (QStringList{QStringLiteral("entered #0000ff cursor ") + hand,
                                QStringLiteral("left #000080 cursor parent's"),
                                QStringLiteral("entered #0000ff cursor ") + hand,
                                QStringLiteral("left #000080 cursor ") + QString::number(Qt::IBeamCursor)}));
}

TEST_F(QenHotLabelTest, HotColourAndCursorChangedLaterApplyAtTheNextEnter)
{
    enter();
    // Changing the hot colour and cursor while hot leaves the present look alone; they are only
    // read at enter.
    label.SetHotColor(Qt::red);
    label.SetHotCursor(Qt::CrossCursor);
    EXPECT_EQ(label.FontColor(), QColor(Qt::blue));
    leave();
    enter();
    EXPECT_EQ(label.FontColor(), QColor(Qt::red));
    EXPECT_EQ(label.cursor().shape(), Qt::CrossCursor);
}

TEST_F(QenHotLabelTest, LeavePutsBackWhatEnterRecordedOrBlackAndTheParentsCursorWithoutEnter)
{
    label.setCursor(Qt::IBeamCursor);
    // A leave with no earlier enter sets black and unsets the cursor, even though the label's
    // cursor was set just before.
    leave();
    EXPECT_EQ(log, QStringList{QStringLiteral("left #000000 cursor parent's")});

    label.SetFontColor(kNavy);
    enter();
    // A colour set while hot is overwritten at leave by the navy recorded at enter.
    label.SetFontColor(Qt::green);
    leave();
    EXPECT_EQ(label.FontColor(), kNavy);
}

TEST_F(QenHotLabelTest, ClickTellsFirstThenOpensTheLinkOnce)
{
    label.SetWebLink(QStringLiteral("http://www.example.org/zorel/"));
    clickThroughWindow(&label);
    // The count is 0 when the notification arrives, so clicked is emitted before the browser is
    // asked.
    EXPECT_EQ(log, QStringList{QStringLiteral("clicked, asked to open 0")});
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QStringLiteral("http://www.example.org/zorel/"))});

    // Waiting out the double-click interval keeps the next press from pairing with the earlier
    // click into a double click.
    QTest::qWait(QTest::mouseDoubleClickInterval);
    mouseThroughWindow(QTest::MouseDClick, &label);
    EXPECT_EQ(browser.opened.size(), 2) << "a double click is one click";
    mouseThroughWindow(QTest::MouseClick, &label, Qt::RightButton);
    mouseThroughWindow(QTest::MousePress, &label);
    // The release at (150, 80) on the form falls outside the label, which covers x 10 to 124 and y
    // 10 to 22.
    mouseThroughWindow(QTest::MouseRelease, &form, Qt::LeftButton, QPoint(150, 80));
    EXPECT_EQ(browser.opened.size(), 2) << "other buttons, and a release off the label, are no click";
}

TEST_F(QenHotLabelTest, ClickWithoutALinkOrWithANonWebLinkOpensNothing)
{
    clickThroughWindow(&label);
    EXPECT_TRUE(browser.asked.isEmpty());

    label.SetWebLink(QStringLiteral("file:///etc/passwd"));
    clickThroughWindow(&label);
    // The non-web link still reaches the browser service, which opens nothing for it; the log
    // still holds both clicks.
    EXPECT_EQ(browser.asked, QStringList{QStringLiteral("file:///etc/passwd")});
    EXPECT_TRUE(browser.opened.isEmpty());
    EXPECT_EQ(log.size(), 2);
}

TEST_F(QenHotLabelTest, PressOnTheLabelDoesNotReachTheParent)
{
    bool parentPressed = false;
    struct PressWatcher : QObject {
        bool* pressed;
        explicit PressWatcher(bool* p)
            : pressed(p)
        {}
        // Records any press that reaches the form and returns false, so the watcher never consumes
        // an event itself.
        bool eventFilter(QObject*, QEvent* event) override
        {
            *pressed |= event->type() == QEvent::MouseButtonPress;
            return false;
        }
    } watcher(&parentPressed);
    form.installEventFilter(&watcher);
    clickThroughWindow(&label);
    EXPECT_FALSE(parentPressed);
}

} // namespace
