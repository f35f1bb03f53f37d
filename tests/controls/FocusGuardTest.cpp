/*
 * Tests FocusGuard, which watches a widget with a check that returns an empty string when the
 * widget may be left and a reason when it may not. The fixture builds a window with a guarded
 * number edit, puts the focus in it and counts clicks on two buttons, while MessageBoxAnswerer
 * collects the text of each message box shown. The tests check that a refused focus move shows the
 * reason once, brings the focus back and stops the pressed control from acting. They also check
 * that presses that move no focus, an editor holding a valid number and a move to another window
 * all pass without a question.
 */
#include "controls/FocusGuard.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

using controls::FocusGuard;

namespace {

const QString kReason = QStringLiteral("Please type in a valid number.");

// A window with a guarded number edit on the first of two tab pages, a plain edit on the second, a button
// outside the tabs, and beside it a caption and a flat button that take no focus.
class FocusGuardTest : public ::testing::Test {
protected:
    FocusGuardTest()
    {
        window.setWindowTitle(QStringLiteral("Guarded"));
        window.resize(300, 200);
        tabs->setGeometry(0, 0, 300, 150);
        tabs->addTab(numberPage, QStringLiteral("Numbers"));
        tabs->addTab(textPage, QStringLiteral("Texts"));
        number->setGeometry(10, 10, 100, 22);
        other->setGeometry(10, 10, 100, 22);
        // A click on a tab takes the focus, as in the settings dialog.
        tabs->tabBar()->setFocusPolicy(Qt::StrongFocus);
        button->setGeometry(10, 160, 80, 25);
        QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
        caption->setGeometry(100, 160, 60, 25);
        flatButton->setGeometry(170, 160, 25, 25);
        flatButton->setFocusPolicy(Qt::NoFocus);
        QObject::connect(flatButton, &QToolButton::clicked, [this] { ++flatButtonClicks; });
        // The check parses the text as a number: "2.5" and "-0.5" pass, while "1,5x", "x" and an
        // empty text give kReason.
        guard->guard(number, [this] {
            bool ok = false;
            number->text().toDouble(&ok);
            return ok ? QString() : kReason;
        });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Every test starts with the focus in the guarded edit.
        number->setFocus();
    }

    // The window system gives the window the focus back some time after a message box.
    bool focusIsBackIn(QWidget* editor)
    {
        return QTest::qWaitFor([editor] { return QApplication::focusWidget() == editor; });
    }

    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    QWidget* numberPage = new QWidget;
    QWidget* textPage = new QWidget;
    QLineEdit* number = new QLineEdit(numberPage);
    QLineEdit* other = new QLineEdit(textPage);
    QPushButton* button = new QPushButton(QStringLiteral("Apply"), &window);
    QLabel* caption = new QLabel(QStringLiteral("Caption"), &window);
    QToolButton* flatButton = new QToolButton(&window);
    // Every widget is a child of window, directly or through a tab page that addTab takes over, so
    // all of them are destroyed with it.
    FocusGuard* guard = new FocusGuard(&window);
    int buttonClicks = 0;
    int flatButtonClicks = 0;
};

TEST_F(FocusGuardTest, RefusingEditorKeepsTheFocusAndThePressedControlDoesNotAct)
{
    number->setText(QStringLiteral("1,5x"));
    MessageBoxAnswerer boxes;

    // Tab tries to move the focus on, so the guard asks the check and refuses.
    QTest::keyClick(number, Qt::Key_Tab);
    EXPECT_EQ(boxes.texts, QStringList{kReason});
    EXPECT_TRUE(focusIsBackIn(number));

    clickThroughWindow(button);
    EXPECT_EQ(boxes.texts.size(), 2) << "one message for one click";
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_TRUE(focusIsBackIn(number));

    // Ctrl+Tab would switch the tab page and the click on the second tab would too; each is
    // refused with its own message, four in all, and the page stays at 0.
    QTest::keyClick(number, Qt::Key_Tab, Qt::ControlModifier);
    clickThroughWindow(tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
    EXPECT_EQ(boxes.texts.size(), 4);
    EXPECT_EQ(tabs->currentIndex(), 0);

    clickThroughWindow(number);
    QTest::keyClicks(number, QStringLiteral("abc"));
    EXPECT_EQ(boxes.texts.size(), 4) << "the editor itself is not guarded against";
    EXPECT_EQ(number->text(), QStringLiteral("1,5xabc"));
}

// Only a move of the focus asks the editor.
TEST_F(FocusGuardTest, PressThatMovesNoFocusIsLetThroughUnasked)
{
    number->setText(QStringLiteral("x"));
    MessageBoxAnswerer boxes;
    clickThroughWindow(caption);
    // Empty spots of the window and of the tab page take no focus, so they pass as well.
    clickThroughWindow(&window, {250, 190});
    clickThroughWindow(numberPage, {200, 80});
    clickThroughWindow(flatButton);
    clickThroughWindow(number);
    // The flat button acts because it takes no focus, even though the editor holds an invalid
    // text.
    EXPECT_EQ(flatButtonClicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), number);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(FocusGuardTest, ActionThatLeavesTheFocusInPlaceCanAskTheEditorFirst)
{
    MessageBoxAnswerer boxes;
    number->setText(QStringLiteral("2.5"));
    // refusesToLeave asks the check with no focus move at all, and shows the reason when the check
    // refuses.
    EXPECT_FALSE(guard->refusesToLeave());
    number->setText(QStringLiteral("x"));
    EXPECT_TRUE(guard->refusesToLeave());
    EXPECT_EQ(boxes.texts, QStringList{kReason});
    EXPECT_TRUE(focusIsBackIn(number));
    number->setText(QStringLiteral("2.5"));
    button->setFocus();
    number->setText(QStringLiteral("x"));
    EXPECT_FALSE(guard->refusesToLeave()) << "no editor has the focus";
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(FocusGuardTest, EditorThatMayBeLeftLetsFocusAndClicksThrough)
{
    number->setText(QStringLiteral("-0.5"));
    MessageBoxAnswerer boxes;
    clickThroughWindow(button);
    EXPECT_EQ(buttonClicks, 1);
    number->setFocus();
    QTest::keyClick(number, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(FocusGuardTest, FocusTakenAnotherWayComesBackWithItsTabPage)
{
    number->setText(QString());
    MessageBoxAnswerer boxes;
    // The focus moves without a key or a click, yet the guard still brings it back and switches to
    // the editor's tab page.
    tabs->setCurrentIndex(1);
    other->setFocus();
    EXPECT_TRUE(focusIsBackIn(number));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(boxes.texts, QStringList{kReason});
}

TEST_F(FocusGuardTest, FocusLeavingTheWindowIsNotRefused)
{
    number->setText(QStringLiteral("x"));
    MessageBoxAnswerer boxes;
    QWidget elsewhere;
    auto* edit = new QLineEdit(&elsewhere);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    edit->setFocus();
    clickThroughWindow(edit);
    // Gives a late message box or a late return of the focus time to happen before the checks.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

} // namespace
