/*
 * Checks FTP port parsing and the splitting of a directory into its path parts. portFailure turns
 * success and failure alike into a string, so a single comparison covers both.
 */
#include "netupdate/FtpRequest.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using netupdate::FtpDirectoryParts;
using netupdate::FtpError;
using netupdate::FtpPortNumber;

namespace {

QString portFailure(const QString& text)
{
    try {
        // A wrongly accepted text shows its parsed port, which never equals an error message.
        return QStringLiteral("(port %1)").arg(FtpPortNumber(text));
    } catch (const FtpError& error) {
        return error.text();
    }
}

struct PortCase {
    QString text;
    int port;
};

TEST(FtpPortNumberTest, aWholeDecimalNumberWithBlanksAroundItOrASignIsThePort)
{
    // Surrounding blanks, a plus sign and leading zeros are all accepted.
    const PortCase cases[] = {
        {QStringLiteral("21"), 21},        {QStringLiteral("1"), 1},    {QStringLiteral("65535"), 65535},
        {QStringLiteral(" 2121\t"), 2121}, {QStringLiteral("+21"), 21}, {QStringLiteral("00021"), 21},
    };
    for (const PortCase& c : cases)
        EXPECT_EQ(FtpPortNumber(c.text), c.port) << c.text.toStdString();
}

TEST(FtpPortNumberTest, anyOtherTextIsNotAValidIntegerValue)
{
    // Rejected: empty text, blanks only, inner blanks, hex, a decimal point, a thousands
    // separator, a double sign and non-ASCII digits. "%1" checks that the text appears in the
    // message as typed.
    const QString texts[] = {
        QStringLiteral("21x"),
        QString(),
        QStringLiteral(" "),
        QStringLiteral("2 1"),
        QStringLiteral("0x15"),
        QStringLiteral("21.0"),
        QStringLiteral("2,121"),
        QStringLiteral("+-21"),
        QStringLiteral("\u0662\u0661"), // Arabic-Indic digits
        QStringLiteral("%1"),
    };
    for (const QString& text : texts)
        EXPECT_EQ(portFailure(text), QStringLiteral("'%1' is not a valid integer value").arg(text));
}

TEST(FtpPortNumberTest, aNumberOutsideOneTo65535IsRefused)
{
    // Texts that parse as integers but fall outside 1..65535 get the range message, not the
    // integer one. This includes "-21" and a value too long for any integer type.
    for (const QString& text : {QStringLiteral("0"), QStringLiteral("70000"), QStringLiteral("65536"),
                                QStringLiteral("-21"), QStringLiteral("99999999999999999999999")})
        EXPECT_EQ(portFailure(text), QStringLiteral("'%1' is not a port number from 1 to 65535").arg(text));
}

struct WalkCase {
    QString directory;
    QStringList parts;
};

TEST(FtpDirectoryPartsTest, nonEmptyPartsBetweenSlashesInOrder)
{
    // Empty parts from leading, trailing or doubled slashes are dropped. Blanks, ".." and other
    // characters are kept, and a backslash does not split.
    const WalkCase cases[] = {
        {QString(), {}},
        {QStringLiteral("/"), {}},
        {QStringLiteral("/pub//stats/"), {QStringLiteral("pub"), QStringLiteral("stats")}},
        {QStringLiteral("pub"), {QStringLiteral("pub")}},
        {QStringLiteral("../pub"), {QStringLiteral(".."), QStringLiteral("pub")}},
        {QStringLiteral(" a b /c%d#"), {QStringLiteral(" a b "), QStringLiteral("c%d#")}},
        {QStringLiteral("win\\dir"), {QStringLiteral("win\\dir")}},
    };
    for (const WalkCase& c : cases)
        EXPECT_EQ(FtpDirectoryParts(c.directory), c.parts) << c.directory.toStdString();
}

} // namespace
