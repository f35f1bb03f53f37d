/*
 * Checks that TypedKeys keeps every appended character and reports when the hidden word has just
 * been typed. Input is fed one character at a time, in multi-character presses, and through the
 * single process-wide instance.
 */
#include "dialogs/TypedKeys.h"
#include "tests/support/TestEnvironment.h"

#include <QList>

#include <gtest/gtest.h>

#include <vector>

using dialogs::TypedKeys;

namespace {

// The characters after which the hidden word counted as typed, counting from 1, one key press a character.
QList<int> completions(TypedKeys& keys, const QString& typed)
{
    QList<int> at;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // One character per call, so i + 1 is the number of characters typed when append reports
        // the word.
        if (keys.append(QStringView(typed).mid(i, 1)))
            at.append(static_cast<int>(i + 1));
    }
    return at;
}

struct WordCase {
    const char* what;
    QString typed;
    QList<int> completedAt;
};

TEST(TypedKeys, TheLastNineCharactersMustBeTheWordExactly)
{
    // Backspace is stored as an ordinary character rather than erasing one. For "rerox",
    // backspace, "ridiz" the last nine are "rox", backspace, "ridiz", so no match. Typing the word
    // again completes it at 11 + 9 = 20.
    const QString backspace(QChar(0x08));
    const std::vector<WordCase> cases = {
        {"the word", QStringLiteral("reroridiz"), {9}},
        {"after other typing", QStringLiteral("Hello, reroridiz"), {16}},
        {"upper-case first letter", QStringLiteral("Reroridiz"), {}},
        {"upper-case start", QStringLiteral("REROridiz"), {}},
        {"typo corrected with Backspace", QStringLiteral("rerox") + backspace + QStringLiteral("ridiz"), {}},
        {"typo corrected, word typed again",
         QStringLiteral("rerox") + backspace + QStringLiteral("ridizreroridiz"),
         {20}},
        {"typed twice", QStringLiteral("reroridizreroridiz"), {9, 18}},
        {"blank inside", QStringLiteral("rerori diz"), {}},
        {"cut short", QStringLiteral("reroridi"), {}},
        {"control character before", QChar(0x1b) + QStringLiteral("reroridiz"), {10}},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.what);
        TypedKeys keys;
        EXPECT_EQ(completions(keys, c.typed), c.completedAt);
        // Backspace and control characters stay in the text too.
        EXPECT_EQ(keys.text(), c.typed) << "every character is kept";
    }
}

TEST(TypedKeys, OneKeyPressMayCarrySeveralCharactersAndTheWordMaySpanKeyPresses)
{
    TypedKeys keys;
    EXPECT_FALSE(keys.append(u"rero"));
    // The word completes partway through this press and append still reports it, even though "ab"
    // follows.
    EXPECT_TRUE(keys.append(u"ridizab"));
    EXPECT_FALSE(keys.append(u""));
    EXPECT_EQ(keys.text(), QStringLiteral("reroridizab"));
}

TEST(TypedKeys, TheProcessHasOneBufferThatOutlivesEachDialog)
{
    // This buffer is shared by the whole process, so these characters remain for any later user of
    // process().
    TypedKeys& first = TypedKeys::process();
    first.append(u"rerori");
    TypedKeys& later = TypedKeys::process();
    EXPECT_EQ(&later, &first);
    EXPECT_TRUE(later.append(u"diz"));
}

} // namespace
