/*
 * Tests `SettingsFile`, which reads and edits INI-style text whose keys are bracketed backslash
 * paths. `parse()` builds it from bytes, `value()` and `hasKey()` read it, `setValue()` and
 * `removeValue()` edit it in place, and `toBytes()` writes it back. The read cases fix the value
 * syntax: the text after the first equals sign, blanks trimmed, backslash escapes, names and keys
 * in any letter case, the first entry winning, and comment and meaningless lines skipped. The edit
 * cases require that untouched lines keep their exact bytes, line ends and letter case, and that
 * names the format cannot hold are refused.
 */
#include "platform/settings/SettingsFile.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

using platform::SettingsFile;

namespace {

// The key most cases read; the file's header may spell it in any letter case.
const QString kValues = QStringLiteral("Software\\ZorelFilmScreenSaver\\Values");

// An `expected` of nullopt means the value is absent, while an empty QString means it is present
// but empty.
struct ReadCase {
    const char* name;
    QByteArray content;
    QString valueName;
    std::optional<QString> expected;
};

TEST(SettingsFileTest, aValueIsTheTextAfterTheFirstEqualsSign)
{
    const QByteArray key = "[Software\\ZorelFilmScreenSaver\\Values]\n";
    const ReadCase cases[] = {
        {"semicolon", key + "ScreenSaverMsg=Hello; world\n", QStringLiteral("ScreenSaverMsg"),
         QStringLiteral("Hello; world")},
        {"comma and blank", key + "UpdateUrl=Tom, Dick\n", QStringLiteral("UpdateUrl"),
         QStringLiteral("Tom, Dick")},
        {"blanks around both sides trimmed, later equals signs kept",
         key + "  UpdateUrl \t=  http://x/?a=1&b=2 \t\n", QStringLiteral("UpdateUrl"),
         QStringLiteral("http://x/?a=1&b=2")},
        {"quotes are text", key + "UpdateMsg=\"quoted\"\n", QStringLiteral("UpdateMsg"),
         QStringLiteral("\"quoted\"")},
        {"what another program wrote as a typed value is text",
         key + "UpdateMsg=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\aQPixmap)\n", QStringLiteral("UpdateMsg"),
         QStringLiteral("@Variant(\\0\\0\\0\x7f\\0\\0\\0\\aQPixmap)")},
        {"escapes", key + "UpdateMsg=\\sC:\\\\new\\n\\r\\t\\u00e9\\s\n", QStringLiteral("UpdateMsg"),
         QStringLiteral(" C:\\new\n\r\t\u00e9 ")},
        {"a backslash that escapes nothing stands for itself", key + "UpdateMsg=C:\\data\\x4\\\n",
         QStringLiteral("UpdateMsg"), QStringLiteral("C:\\data\\x4\\")},
        {"no-break space is not a blank", key + "UpdateMsg=\xC2\xA0x\xC2\xA0\n", QStringLiteral("UpdateMsg"),
         QStringLiteral("\u00A0x\u00A0")},
        {"names and keys in any letter case", "[software\\zorelfilmscreensaver\\VALUES]\nscreensavermsg=Hi\n",
         QStringLiteral("ScreenSaverMsg"), QStringLiteral("Hi")},
        {"the first of two wins", key + "UpdateMsg=first\nUpdateMsg=second\n", QStringLiteral("UpdateMsg"),
         QStringLiteral("first")},
        {"empty value", key + "UpdateMsg=\n", QStringLiteral("UpdateMsg"), QString()},
        {"comment lines", key + "# UpdateMsg=no\n ;UpdateMsg=no\nUpdateMsg=yes\n",
         QStringLiteral("UpdateMsg"), QStringLiteral("yes")},
        {"lines that mean nothing are skipped", key + "garbage\n[[[\n\xff\xfe\nUpdateMsg=yes\n",
         QStringLiteral("UpdateMsg"), QStringLiteral("yes")},
        {"another key's value", key + "[Software\\ZorelFilmScreenSaver\\Defaults]\nUpdateMsg=no\n",
         QStringLiteral("UpdateMsg"), std::nullopt},
        {"a value before any key", "UpdateMsg=no\n" + key, QStringLiteral("UpdateMsg"), std::nullopt},
        {"Windows line ends and a byte-order mark", "\xEF\xBB\xBF" + key + "UpdateMsg=yes\r\n",
         QStringLiteral("UpdateMsg"), QStringLiteral("yes")},
        {"the key again further down", key + "[Other]\n" + key + "UpdateMsg=yes", QStringLiteral("UpdateMsg"),
         QStringLiteral("yes")},
        {"old Mac line ends", "[Software\\ZorelFilmScreenSaver\\Values]\rScreenSaverMsg=no\rUpdateMsg=yes\r",
         QStringLiteral("UpdateMsg"), QStringLiteral("yes")},
        {"a Latin-1 hand edit in a UTF-8 file",
         key + "UpdateUrl=Gr\xC3\xBC\xC3\x9F\xC3\xA9\nUpdateMsg=Caf\xE9 \x80\n", QStringLiteral("UpdateMsg"),
         QStringLiteral("Caf\u00E9 \u20AC")},
        {"a Latin-1 name", key + "Caf\xE9=yes\n", QStringLiteral("CAF\u00C9"), QStringLiteral("yes")},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettingsFile::parse(c.content).value(kValues, c.valueName), c.expected);
    }
}

TEST(SettingsFileTest, changingValuesKeepsEveryOtherLineAsItWas)
{
    // Mixes a CRLF comment, a line outside any key, a lowercase header, a blank-padded entry, an
    // unknown escape and a blank line, all of which must survive the edits.
    const QByteArray before = "# written by the administrator\r\n"
                              "stray line\n"
                              "[software\\zorelfilmscreensaver\\values]\n"
                              "  screensavermsg = old\n"
                              "Unknown=kept \\q\n"
                              "\n"
                              "[Other]\n"
                              "UpdateMsg=other key\n";
    SettingsFile file = SettingsFile::parse(before);
    file.setValue(kValues, QStringLiteral("ScreenSaverMsg"), QStringLiteral(" new "));
    file.setValue(kValues, QStringLiteral("UpdateMsg"), QStringLiteral("added"));
    file.setValue(QStringLiteral("Software\\ZorelFilmScreenSaver\\Ftp"), QStringLiteral("FtpDir"),
                  QStringLiteral("/up"));
    // The changed entry is rewritten in plain name=value form but keeps the file's own spelling of
    // the name, and its edge blanks become \s so that reading trims nothing. The new name goes
    // after the key's last entry and before the blank line. The new key is appended after a blank
    // separator line, spelled as the caller gave it.
    EXPECT_EQ(file.toBytes(), QByteArray("# written by the administrator\r\n"
                                         "stray line\n"
                                         "[software\\zorelfilmscreensaver\\values]\n"
                                         "screensavermsg=\\snew\\s\n"
                                         "Unknown=kept \\q\n"
                                         "UpdateMsg=added\n"
                                         "\n"
                                         "[Other]\n"
                                         "UpdateMsg=other key\n"
                                         "\n"
                                         "[Software\\ZorelFilmScreenSaver\\Ftp]\n"
                                         "FtpDir=/up\n"));

    // Removal matches the name in any letter case and leaves the key's header and other entries in
    // place.
    file.removeValue(kValues, QStringLiteral("SCREENSAVERMSG"));
    EXPECT_FALSE(file.value(kValues, QStringLiteral("ScreenSaverMsg")));
    EXPECT_TRUE(file.hasKey(kValues));
    EXPECT_EQ(file.value(QStringLiteral("Other"), QStringLiteral("UpdateMsg")), QStringLiteral("other key"));
}

TEST(SettingsFileTest, aFileWrittenBackUnchangedIsTheSameBytes)
{
    // The cases cover a byte-order mark, a CRLF line followed by a stray CR, meaningless bytes,
    // trailing blank lines and old Mac line ends with a Latin-1 comment.
    const QByteArray contents[] = {
        "\xEF\xBB\xBF[Software\\ZorelFilmScreenSaver\\Values]\nUpdateMsg=x\n",
        // A second mark is part of the first line, which therefore starts no key; so it must stay.
        "\xEF\xBB\xBF\xEF\xBB\xBF[Software\\ZorelFilmScreenSaver\\Values]\nUpdateMsg=x\n",
        "[Software\\ZorelFilmScreenSaver\\Values]\r\nUpdateMsg=x\r\r\n\xff\xfe\n\n",
        "[Software\\ZorelFilmScreenSaver\\Values]\rUpdateMsg=x\r\r# Caf\xe9\r",
    };
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.constData());
        const SettingsFile file = SettingsFile::parse(content);
        EXPECT_EQ(file.toBytes(), content);
        // Adding a key to a copy must not change how the existing lines read back, even where the
        // file ends oddly.
        SettingsFile changed = file;
        changed.setValue(QStringLiteral("Other"), QStringLiteral("Name"), QStringLiteral("value"));
        const SettingsFile reread = SettingsFile::parse(changed.toBytes());
        // For the doubled-mark case both sides are false, because that first line starts no key.
        EXPECT_EQ(reread.hasKey(kValues), file.hasKey(kValues));
        EXPECT_EQ(reread.value(kValues, QStringLiteral("UpdateMsg")),
                  file.value(kValues, QStringLiteral("UpdateMsg")));
    }
}

TEST(SettingsFileTest, aLatin1ValueIsWrittenBackAsTheTextItReadsAs)
{
    // A lone Latin-1 byte in a CR-ended file reads as the character é.
    SettingsFile file = SettingsFile::parse("[Software\\ZorelFilmScreenSaver\\Values]\rUpdateMsg=Caf\xE9\r");
    const std::optional<QString> text = file.value(kValues, QStringLiteral("UpdateMsg"));
    ASSERT_EQ(text, QStringLiteral("Caf\u00E9"));
    file.setValue(kValues, QStringLiteral("UpdateMsg"), *text);
    file.setValue(kValues, QStringLiteral("UpdateUrl"), QStringLiteral("x"));
    // Once the value is set, it is written as UTF-8, so "Caf\xE9" (4 bytes) becomes "Caf\xC3\xA9"
    // (5 bytes). The appended entry ends with "\n", while the existing lines keep their "\r".
    EXPECT_EQ(file.toBytes(),
              QByteArray("[Software\\ZorelFilmScreenSaver\\Values]\rUpdateMsg=Caf\xC3\xA9\rUpdateUrl=x\n"));
}

TEST(SettingsFileTest, namesTheFormatCannotHoldAreRefused)
{
    // Each name would read back differently: an empty name, an embedded '=', a leading blank that
    // is trimmed, a line break, a comment mark, or a header bracket.
    for (const QString& name : {QString(), QStringLiteral("a=b"), QStringLiteral(" a"), QStringLiteral("a\n"),
                                QStringLiteral("#a"), QStringLiteral(";a"), QStringLiteral("[a]")}) {
        EXPECT_FALSE(SettingsFile::canHold(kValues, name)) << name.toStdString();
        SettingsFile file;
        file.setValue(kValues, name, QStringLiteral("x"));
        // A refused `setValue()` writes nothing at all, not even the key's header.
        EXPECT_TRUE(file.toBytes().isEmpty()) << name.toStdString();
    }
    EXPECT_FALSE(SettingsFile::canHold(QStringLiteral("a\nb"), QStringLiteral("Name")));
    // Blanks inside a name are kept, because only the ends are trimmed.
    EXPECT_TRUE(SettingsFile::canHold(kValues, QStringLiteral("Name with blanks inside")));
}

} // namespace
