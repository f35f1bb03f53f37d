/*
 * Tests MaskedEdit, an edit that takes masks written as three fields separated by semicolons,
 * translates them into Qt input masks, and applies a mask only while the text fits it. setValue
 * and value carry the stored text unchanged whether or not it fits. leaveRefusal tells whether the
 * edit may be left, and setUnmaskedCheck supplies the rule for changed texts outside the mask. The
 * tests cover which stored texts are masked, very long texts and control characters, the
 * translation of the notation, how typed keys lay digits into the mask, the refusal rules, Esc,
 * and the edit guarded by FocusGuard.
 */
#include "controls/MaskedEdit.h"
#include "controls/FocusGuard.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using controls::MaskedEdit;

namespace {

// Each mask is followed by a second field, which must be 1 as the throwing cases show, and then
// the character that marks an unfilled position.
const QString kPeople = QStringLiteral("!0,000,000,000;1;_");
const QString kDate = QStringLiteral("!00/00/0000;1;_");
const QString kGrowth = QStringLiteral("!00.00;1;_");

struct StoredCase {
    QString mask;
    const char* text;
    bool fits;
};

// Esc as the edit gets it; whether the edit kept it for itself.
bool escapeTaken(MaskedEdit& edit)
{
    // The event is sent straight to the edit, so isAccepted tells whether the edit handled Esc
    // itself rather than leaving it to a parent.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&edit, &escape);
    return escape.isAccepted();
}

TEST(MaskedEdit, ShowsAndReturnsEveryStoredTextUnchangedMaskedOnlyWhereItFits)
{
    // A text fits only with the mask's exact length and literals, and a digit or the blank
    // character everywhere else. "6,000,017,61", "25.5" and "1/1/2000" are too short, "25,00" has
    // the wrong literal, and "1*2A" puts the blank where the mask wants a literal #.
    const std::vector<StoredCase> cases = {
        {kPeople, "6,000,017,614", true},
        {kPeople, "6,0__,___,___", true},
        {kPeople, "_,___,___,___", true},
        {kPeople, "123,456,789,012", false},
        {kPeople, "6000017614", false},
        {kPeople, "6,000,017,61", false},
        {kPeople, "6, 00,017,614", false},
        {kPeople, "", false},
        {kDate, "11/01/2000", true},
        {kDate, "11-01-2000", false},
        {kDate, "1/1/2000", false},
        {kDate, "1/x/2000", false},
        {kGrowth, "25.00", true},
        {kGrowth, "25.5", false},
        {kGrowth, " 25.00", false},
        {kGrowth, "25,00", false},
        {QStringLiteral("0#0A;1;*"), "1#2A", true},
        {QStringLiteral("0#0A;1;*"), "*#2A", true},
        {QStringLiteral("0#0A;1;*"), "1*2A", false},
        {QString(), "anything <b>at all</b>", false},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.mask.toStdString() + " " + c.text);
        MaskedEdit edit;
        edit.setEditMask(c.mask);
        const QString text = QString::fromUtf8(c.text);
        edit.setValue(text);
        EXPECT_EQ(edit.value(), text);
        EXPECT_EQ(edit.displayedText(), text);
        EXPECT_EQ(!edit.inputMask().isEmpty(), c.fits);
        EXPECT_TRUE(edit.leaveRefusal().isEmpty()) << "an untouched edit may be left";
    }
}

TEST(MaskedEdit, HoldsTextsLongerThanQtsDefaultLimitWithOrWithoutAMask)
{
    // 40000 characters is beyond QLineEdit's default maximum length of 32767.
    const QString message(40000, QLatin1Char('x'));
    MaskedEdit plain;
    plain.setValue(message);
    EXPECT_EQ(plain.value(), message);

    MaskedEdit people;
    people.setEditMask(kPeople);
    people.setValue(QStringLiteral("6,000,017,614"));
    // A text that does not fit, set after one that did, must also come back whole.
    people.setValue(message);
    EXPECT_EQ(people.value(), message);
}

TEST(MaskedEdit, GivesBackControlCharactersItShowsAsBlanksAlsoAroundAnEdit)
{
    const QString stored = QStringLiteral("Line one\nline two\x01\r\n");
    MaskedEdit edit;
    edit.setValue(stored);
    EXPECT_EQ(edit.value(), stored);
    EXPECT_NE(edit.displayedText(), stored) << "the edit shows blanks for them";
    // Typing at the end must keep the control characters instead of turning them into the blanks
    // shown.
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("!"));
    EXPECT_EQ(edit.value(), stored + QLatin1Char('!'));

    MaskedEdit people;
    people.setEditMask(kPeople);
    const QString figure = QStringLiteral("6,000,017,614\x01");
    people.setValue(figure);
    EXPECT_EQ(people.value(), figure);
}

TEST(MaskedEdit, TranslatesTheNotationIntoQtsAndRefusesAnyOther)
{
    MaskedEdit edit;
    edit.setValue(QStringLiteral("6,000,017,614"));
    edit.setEditMask(kPeople);
    EXPECT_EQ(edit.inputMask(), QStringLiteral("9,999,999,999;_"))
        << "the text shown is kept under the new mask";
    EXPECT_EQ(edit.value(), QStringLiteral("6,000,017,614"));
    edit.setEditMask(QStringLiteral("!0#0A;1;*"));
    EXPECT_TRUE(edit.inputMask().isEmpty()) << "a text the new mask cannot show";
    edit.setValue(QStringLiteral("1#2A"));
    // In the Qt form the digits become 9, and the literal # and A are escaped because both have a
    // meaning in a Qt input mask.
    EXPECT_EQ(edit.inputMask(), QStringLiteral("9\\#9\\A;*"));
    EXPECT_EQ(edit.editMask(), QStringLiteral("!0#0A;1;*"));

    // A missing field, a second field other than 1, an empty or two-character blank and a fourth
    // field each throw, and the mask set before stays in place.
    for (const char* bad : {"00/00", "00/00;0;_", "00/00;1;", "00/00;1;__", "00;1;_;x"})
        EXPECT_THROW(edit.setEditMask(QString::fromUtf8(bad)), std::invalid_argument) << bad;
    EXPECT_EQ(edit.editMask(), QStringLiteral("!0#0A;1;*"));
}

TEST(MaskedEdit, TakesOnlyDigitsAndMayNotBeLeftWithABlankDigitOnceChanged)
{
    MaskedEdit edit;
    edit.setEditMask(kDate);
    edit.setValue(QStringLiteral("11/01/2000"));
    edit.setCursorPosition(0);
    // From the start, 1 replaces the 1 and 2 replaces the next 1, while the letter and the minus
    // are refused.
    QTest::keyClicks(&edit, QStringLiteral("1x2-"));
    EXPECT_EQ(edit.value(), QStringLiteral("12/01/2000"));
    EXPECT_TRUE(edit.leaveRefusal().isEmpty());

    edit.setCursorPosition(10);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // Backspace at the end blanks the last digit, and a blank digit in a changed text is a reason
    // to refuse leaving.
    EXPECT_EQ(edit.value(), QStringLiteral("12/01/200_"));
    EXPECT_FALSE(edit.leaveRefusal().isEmpty());
    QTest::keyClicks(&edit, QStringLiteral("1"));
    EXPECT_EQ(edit.value(), QStringLiteral("12/01/2001"));
    EXPECT_TRUE(edit.leaveRefusal().isEmpty());
}

struct EditCase {
    QString mask;
    const char* stored;
    int cursor;
    const char* keys; // "\b" is Backspace
    const char* value;
    bool masked;
};

void typeKeys(MaskedEdit& edit, const char* keys)
{
    // One key click per character, with \b sent as Backspace.
    for (const char* key = keys; *key != '\0'; ++key) {
        if (*key == '\b')
            QTest::keyClick(&edit, Qt::Key_Backspace);
        else
            QTest::keyClick(&edit, *key);
    }
}

// Never a digit lost: the digits of an edited text go into the mask where they fit, and stay as typed where
// there are more of them than positions.
TEST(MaskedEdit, EditingATextTheMaskCouldNotShowLaysItsDigitsIntoTheMaskWhereTheyFit)
{
    // "4/1/2000" plus a typed 1 gives the seven digits 4120001, laid in from the left as
    // 41/20/001_. By contrast, "6000017614" plus 5 makes eleven digits for ten positions, so that
    // text stays as typed, without a mask.
    const std::vector<EditCase> cases = {
        {kDate, "", 0, "1", "1_/__/____", true},
        {kDate, "", 0, "12252000", "12/25/2000", true},
        {kDate, "11-01-2000", 10, "\b", "11/01/200_", true},
        {kDate, "11-01-2000", 10, "\b7", "11/01/2007", true},
        {kDate, "4/1/2000", 8, "1", "41/20/001_", true},
        {kDate, "10/12/19999", 11, "\b", "10/12/1999", true},
        {kPeople, "6000017614", 10, "\b5", "6,000,017,615", true},
        {kPeople, "6000017614", 10, "5", "60000176145", false},
        {kPeople, "123,456,789,012", 15, "3", "123,456,789,0123", false},
        {kPeople, "123,456,789,012", 15, "\b\bx", "123,456,789,0x", false},
        {kGrowth, "25", 2, "00", "25.00", true},
        {kGrowth, "25.5", 4, "0", "25.50", true},
        {kGrowth, "abc", 3, "1", "1_.__", true},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.mask.toStdString() + " " + c.stored + " + " + c.keys);
        MaskedEdit edit;
        edit.setEditMask(c.mask);
        edit.setValue(QString::fromUtf8(c.stored));
        edit.setCursorPosition(c.cursor);
        typeKeys(edit, c.keys);
        EXPECT_EQ(edit.value(), QString::fromUtf8(c.value));
        EXPECT_EQ(edit.displayedText(), QString::fromUtf8(c.value));
        EXPECT_EQ(!edit.inputMask().isEmpty(), c.masked);
    }
}

TEST(MaskedEdit, ChangedTextBesideTheMaskMayBeLeftOnlyWhenItsCheckAgrees)
{
    MaskedEdit edit;
    edit.setEditMask(kPeople);
    QStringList asked;
    // The check records every text it is asked about and refuses any text that contains an x.
    edit.setUnmaskedCheck([&asked](const QString& text) {
        asked << text;
        return text.contains(QLatin1Char('x')) ? QStringLiteral("Not a number") : QString();
    });
    // Twelve digits and an x cannot fit the ten-digit mask, so the value is shown unmasked.
    edit.setValue(QStringLiteral("123,456,789,012x"));
    EXPECT_TRUE(edit.leaveRefusal().isEmpty()) << "an untouched value may be left as it is";

    edit.setCursorPosition(3);
    // Backspace after the 123 removes the 3, which leaves eleven digits and the x, still unmasked;
    // the check is asked and refuses.
    typeKeys(edit, "\b");
    EXPECT_EQ(edit.leaveRefusal(), QStringLiteral("Not a number"));
    edit.end(false);
    // Without the x there are still eleven digits outside the mask, and the check now accepts
    // them.
    typeKeys(edit, "\b");
    EXPECT_TRUE(edit.leaveRefusal().isEmpty());
    EXPECT_EQ(asked, (QStringList{QStringLiteral("12,456,789,012x"), QStringLiteral("12,456,789,012")}));

    edit.setValue(QStringLiteral("123"));
    edit.end(false);
    typeKeys(edit, "\b");
    // 123 without its last digit leaves two digits laid into the mask, and its blank positions
    // make the mask refuse on its own.
    EXPECT_EQ(edit.value(), QStringLiteral("1,2__,___,___"));
    EXPECT_NE(edit.leaveRefusal(), QStringLiteral("Not a number")) << "the mask's own refusal";
    EXPECT_EQ(asked.size(), 2) << "a text in the mask is not asked of the check";
}

TEST(MaskedEdit, EscPutsBackTheGivenTextOnlyAfterAChange)
{
    MaskedEdit edit;
    edit.setEditMask(kPeople);
    edit.setValue(QStringLiteral("6000017614"));
    EXPECT_FALSE(escapeTaken(edit)) << "an unchanged edit leaves Esc to the dialog";

    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Delete);
    // Delete at the start removes the 6, and the nine digits left fill the mask from the left.
    EXPECT_EQ(edit.value(), QStringLiteral("0,000,176,14_"));
    EXPECT_TRUE(escapeTaken(edit));
    EXPECT_EQ(edit.value(), QStringLiteral("6000017614"));
    // Esc restores the given text outside the mask and clears the change, so a second Esc goes
    // back to the dialog.
    EXPECT_TRUE(edit.inputMask().isEmpty());
    EXPECT_TRUE(edit.leaveRefusal().isEmpty());
    EXPECT_FALSE(escapeTaken(edit));

    MaskedEdit plain;
    plain.setValue(QStringLiteral("Welcome"));
    EXPECT_EQ(plain.cursorPosition(), 0) << "a given text shows from its start";
    plain.end(false);
    QTest::keyClicks(&plain, QStringLiteral("!"));
    EXPECT_FALSE(escapeTaken(plain)) << "Esc belongs to the dialog in an edit without a mask";
    EXPECT_EQ(plain.value(), QStringLiteral("Welcome!"));
    EXPECT_TRUE(plain.leaveRefusal().isEmpty());
}

TEST(MaskedEdit, GuardedEditWithABlankDigitKeepsTheFocusUntilFilledOrRestored)
{
    QWidget window;
    auto* date = new MaskedEdit(&window);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    date->setGeometry(10, 10, 121, 24);
    button->setGeometry(10, 50, 70, 25);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    (new controls::FocusGuard(&window))->guard(date, [date] { return date->leaveRefusal(); });
    date->setEditMask(kDate);
    date->setValue(QStringLiteral("11/01/2000"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    date->setFocus();
    const auto focusIsBackInDate = [date] {
        return QTest::qWaitFor([date] { return QApplication::focusWidget() == date; });
    };

    MessageBoxAnswerer boxes;
    date->setCursorPosition(1);
    // Backspace after the first position blanks a digit, so the following Tab is refused.
    QTest::keyClick(date, Qt::Key_Backspace);
    QTest::keyClick(date, Qt::Key_Tab);
    ASSERT_EQ(boxes.texts, QStringList{date->leaveRefusal()});
    EXPECT_TRUE(focusIsBackInDate());
    clickThroughWindow(button);
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(focusIsBackInDate());

    // Esc restores 11/01/2000, after which the click goes through with no new message.
    QTest::keyClick(date, Qt::Key_Escape);
    EXPECT_EQ(date->value(), QStringLiteral("11/01/2000"));
    clickThroughWindow(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(boxes.texts.size(), 2);
}

} // namespace
