#include "controls/FocusGuard.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using controls::FocusGuard;

namespace {

const QString kReason = QStringLiteral("Please type in a valid number.");

// A window with a guarded number edit on the first of two tab pages, a plain edit on the second and a
// button outside the tabs.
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
        button->setGeometry(10, 160, 80, 25);
        QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
        auto* guard = new FocusGuard(&window);
        guard->guard(number, [this] {
            bool ok = false;
            number->text().toDouble(&ok);
            return ok ? QString() : kReason;
        });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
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
    int buttonClicks = 0;
};

TEST_F(FocusGuardTest, RefusingEditorKeepsTheFocusAndThePressedControlDoesNotAct)
{
    number->setText(QStringLiteral("1,5x"));
    MessageBoxAnswerer boxes;

    QTest::keyClick(number, Qt::Key_Tab);
    EXPECT_EQ(boxes.texts, QStringList{kReason});
    EXPECT_TRUE(focusIsBackIn(number));

    clickThroughWindow(button);
    EXPECT_EQ(boxes.texts.size(), 2) << "one message for one click";
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_TRUE(focusIsBackIn(number));

    QTest::keyClick(number, Qt::Key_Tab, Qt::ControlModifier);
    clickThroughWindow(tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
    EXPECT_EQ(boxes.texts.size(), 4);
    EXPECT_EQ(tabs->currentIndex(), 0);

    clickThroughWindow(number);
    QTest::keyClicks(number, QStringLiteral("abc"));
    EXPECT_EQ(boxes.texts.size(), 4) << "the editor itself is not guarded against";
    EXPECT_EQ(number->text(), QStringLiteral("1,5xabc"));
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
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

} // namespace
