/*
 * Checks CreditCodes, which keeps typed characters in upper case and reports from append whether
 * they now end in a code, emptying what it holds when a code completes and keeping on after it.
 */
#include "dialogs/CreditCodes.h"
#include "tests/support/TestEnvironment.h"

#include <QList>

#include <gtest/gtest.h>

#include <vector>

using dialogs::CreditCodes;

namespace {

struct CodeCase {
    const char* typed;
    // Positions at which append returned true, so "kvoblan" gives 3 and 7, once for each code.
    QList<int> completedAt; // counting from 1, one key press a character
    const char* left;       // what the box holds afterwards
};

TEST(CreditCodes, ACodeCountsWhenItsLastLetterIsTypedInEitherCase)
{
    const std::vector<CodeCase> cases = {
        {"KVO", {3}, ""},
        {"kvo", {3}, ""},
        {"gUsK", {4}, ""},
        {"hello blan", {10}, ""},
        {"KVKVO", {5}, ""},
        {"BLA", {}, "BLA"},
        {"K V O", {}, "K V O"},
        {"kv1o", {}, "KV1O"},
        {"KVOVO", {3}, "VO"},
        {"kvoblan", {3, 7}, ""},
        {"gusk!x", {4}, "!X"},
        {"\xc3\xa9kvo", {4}, ""},
        {"\xc3\xa9", {}, "\xc3\xa9"},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.typed);
        CreditCodes codes;
        const QString typed = QString::fromUtf8(c.typed);
        QList<int> at;
        // Each character goes in as its own key press, and position i + 1 is recorded whenever
        // append says a code just completed; for "KVOVO" that is 3, after which the box is emptied
        // and only "VO" is left.
        for (qsizetype i = 0; i < typed.size(); ++i) {
            if (codes.append(QStringView(typed).mid(i, 1)))
                at.append(static_cast<int>(i + 1));
        }
        EXPECT_EQ(at, c.completedAt);
        EXPECT_EQ(codes.typed(), QString::fromUtf8(c.left));
    }
}

TEST(CreditCodes, AKeyPressWithSeveralCharactersCountsTheCodeInsideIt)
{
    CreditCodes codes;
    // One press carries text before the code, the code itself and text after it; only the text
    // after the code stays, upper-cased as "AB".
    EXPECT_TRUE(codes.append(u"xguskab"));
    EXPECT_EQ(codes.typed(), QStringLiteral("AB"));
}

} // namespace
