/*
 * Reads and edits an INI-style settings text line by line, keeping each line's original bytes so
 * that toBytes() writes back unchanged every line that setValue() and removeValue() did not touch.
 * parse() splits the bytes into Line records classed as key, value or other. Each value line
 * carries the key path of the last key line above it. Lookups walk this list with case-insensitive
 * matching. Edits replace, insert or drop whole lines; new lines come from valueLine() and
 * keyLine(), whose value text goes through escaped(), and parse() decodes value text with
 * unescaped().
 */
#include "SettingsFile.h"

#include <QStringView>

#include <algorithm>

namespace platform {

namespace {

// The mark parse() strips from the very start and toBytes() puts back.
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only spaces and tabs: any other character, a no-break space included, is part of the value.
QStringView trimmedBlanks(QStringView text)
{
    // Two indices move inward past blanks; an all-blank text leaves begin equal to end and yields
    // an empty view.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Only the 22 ASCII hex characters count; any other Unicode digit does not.
bool isAsciiHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// Key paths and names compare case-insensitively, so "Values" and "VALUES" match.
bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// parse() would trim blanks at the ends, a line break would split the line, and a lone surrogate
// has no UTF-8 form; empty text is refused as well.
bool isTrimmedText(const QString& text)
{
    return !text.isEmpty() && !isBlank(text.front()) && !isBlank(text.back()) && !holdsLineBreak(text) &&
           text.isValidUtf16();
}

// unescaped() passes at most 2 or 4 characters. A slice cut short at the end of the text may still
// parse, and unescaped() then refuses it by length. Example: "4A" gives 0x4A, "4G" gives nothing,
// and an empty slice fails toUInt.
std::optional<char16_t> hexValue(QStringView digits)
{
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // Exactly the digits asked for: no sign, no blanks.
    const bool allHex = std::all_of(digits.begin(), digits.end(), [](QChar c) { return isAsciiHexDigit(c); });
    if (!ok || !allHex)
        return std::nullopt;
    return static_cast<char16_t>(value);
}

// A backslash, the letter, and the code zero-padded to the given number of hex digits: ('x', 0x7,
// 2) gives "\x07".
QString hexEscape(char c, char16_t code, int digits)
{
    return QStringLiteral("\\%1%2")
        .arg(QLatin1Char(c))
        .arg(static_cast<uint>(code), digits, 16, QLatin1Char('0'));
}

// The C0 range and DEL; escaped() turns \n, \r and \t into their own escapes before it reaches
// this test.
bool isControl(char16_t c)
{
    return c < 0x20 || c == 0x7F;
}

} // namespace

SettingsFile SettingsFile::parse(const QByteArray& content)
{
    SettingsFile file;
    QByteArrayView rest(content);
    // Only a mark at the very start is remembered and removed; a second one right after it stays
    // part of the first line's text.
    file.m_byteOrderMark = rest.startsWith(kByteOrderMark);
    if (file.m_byteOrderMark)
        rest = rest.sliced(kByteOrderMark.size());
    QString keyPath;
    while (!rest.isEmpty()) {
        // Lines split on LF only. Content ending in LF leaves rest empty, so no empty last line is
        // recorded, and toBytes() adds that LF back.
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView raw = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);

        Line line;
        // Kept as it came, so a line that means nothing here is written back unchanged, down to its CRs.
        line.raw = raw.toByteArray();
        const QString text = QString::fromUtf8(raw.endsWith('\r') ? raw.chopped(1) : raw);
        const QStringView trimmed = trimmedBlanks(text);
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        // The order of the tests matters: "#a=b" is a comment and not a value, and "[a=b]" is a
        // key.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) ||
            trimmed.startsWith(QLatin1Char(';'))) {
            // A comment or a blank line.
        } else if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('[')) &&
                   trimmed.endsWith(QLatin1Char(']'))) {
            // Blanks inside the brackets are trimmed, so "[ A ]" gives "A"; this path applies to
            // every value line up to the next key line.
            keyPath = trimmedBlanks(trimmed.sliced(1, trimmed.size() - 2)).toString();
            line.kind = Kind::Key;
            line.keyPath = keyPath;
        } else if (equals >= 0) {
            line.kind = Kind::Value;
            // Value lines above any key line get an empty key path.
            line.keyPath = keyPath;
            // Only the first "=" splits, so "a=b=c" gives name "a" and value "b=c".
            line.name = trimmedBlanks(trimmed.first(equals)).toString();
            line.value = unescaped(trimmedBlanks(trimmed.sliced(equals + 1)));
        }
        // Every line is kept, comments and unparsable ones included, so toBytes() can write them
        // back.
        file.m_lines.append(std::move(line));
    }
    return file;
}

// Each line's raw bytes are followed by one LF. Lines from parse() keep their CRs; lines built by
// valueLine() or keyLine() have none.
QByteArray SettingsFile::toBytes() const
{
    QByteArray bytes = m_byteOrderMark ? kByteOrderMark.toByteArray() : QByteArray();
    for (const Line& line : m_lines)
        bytes += line.raw + '\n';
    return bytes;
}

// True for any matching key line, even one with no value lines under it.
bool SettingsFile::hasKey(const QString& keyPath) const
{
    return std::any_of(m_lines.cbegin(), m_lines.cend(), [&keyPath](const Line& line) {
        return line.kind == Kind::Key && sameName(line.keyPath, keyPath);
    });
}

// Returns the decoded text, not the raw bytes. A key path that appears in several sections is
// searched across all of them.
std::optional<QString> SettingsFile::value(const QString& keyPath, const QString& name) const
{
    const qsizetype at = indexOfValue(keyPath, name);
    if (at < 0)
        return std::nullopt;
    return m_lines[at].value;
}

// A name starting with "#", ";" or "[" would read back as a comment or a key, and an "=" in it
// would move the split. Key paths need only isTrimmedText().
bool SettingsFile::canHold(const QString& keyPath, const QString& name)
{
    return isTrimmedText(keyPath) && isTrimmedText(name) && !name.contains(QLatin1Char('=')) &&
           !name.startsWith(QLatin1Char('#')) && !name.startsWith(QLatin1Char(';')) &&
           !name.startsWith(QLatin1Char('['));
}

void SettingsFile::setValue(const QString& keyPath, const QString& name, const QString& text)
{
    if (!canHold(keyPath, name))
        return;
    if (const qsizetype at = indexOfValue(keyPath, name); at >= 0) {
        // The line keeps the spelling it was written in.
        const Line& old = m_lines[at];
        m_lines[at] = valueLine(old.keyPath, old.name, text);
    } else if (const auto insertAt = insertionPointOf(keyPath)) {
        // insertAt is at least 1 and lies just past a line of the key's first section, so that
        // line supplies the key path as already spelled in the file.
        const QString spelling = m_lines[*insertAt - 1].keyPath;
        m_lines.insert(*insertAt, valueLine(spelling, name, text));
    } else {
        // A key added at the end is set off by one empty line, unless the file has no lines or its
        // last line is already empty.
        if (!m_lines.isEmpty() && !m_lines.back().raw.isEmpty())
            m_lines.append(Line{});
        m_lines.append(keyLine(keyPath));
        m_lines.append(valueLine(keyPath, name, text));
    }
}

void SettingsFile::removeValue(const QString& keyPath, const QString& name)
{
    // Key lines are never removed, so a key stays even when its last value goes.
    m_lines.removeIf([&](const Line& line) {
        return line.kind == Kind::Value && sameName(line.keyPath, keyPath) && sameName(line.name, name);
    });
}

QString SettingsFile::escaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A space at either end becomes \s so it survives the trimming parse() applies: " a b "
        // becomes "\sa b\s".
        const bool atEnd = i == 0 || i == text.size() - 1;
        if (c == u'\\')
            result += QStringLiteral("\\\\");
        else if (c == u'\n')
            result += QStringLiteral("\\n");
        else if (c == u'\r')
            result += QStringLiteral("\\r");
        else if (c == u'\t')
            result += QStringLiteral("\\t");
        else if (c == u' ' && atEnd)
            result += QStringLiteral("\\s");
        else if (isControl(c))
            result += hexEscape('x', c, 2);
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            result += text.mid(i++, 2);
        else if (QChar::isSurrogate(c))
            result += hexEscape('u', c, 4);
        else
            result += QChar(c);
    }
    return result;
}

QString SettingsFile::unescaped(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        std::optional<char16_t> decoded;
        qsizetype length = 2;
        // Only a backslash selects an escape. Any other character switches on 0 and hits the
        // default, as does a backslash at the very end, whose next is a null QChar.
        switch (c == QLatin1Char('\\') ? next.unicode() : 0) {
        case u'\\':
            decoded = u'\\';
            break;
        case u'n':
            decoded = u'\n';
            break;
        case u'r':
            decoded = u'\r';
            break;
        case u't':
            decoded = u'\t';
            break;
        case u's':
            decoded = u' ';
            break;
        case u'x':
            length = 4;
            decoded = hexValue(text.mid(i + 2, 2));
            break;
        case u'u':
            length = 6;
            decoded = hexValue(text.mid(i + 2, 4));
            break;
        default:
            break;
        }
        // An escape is taken only when it is known, its digits are valid hex, and all of its
        // characters lie within the text. Otherwise the backslash is copied and the next character
        // is handled on its own, so "\q" stays "\q". Escapes read left to right without overlap:
        // "\\n" gives a backslash and then "n".
        if (decoded && i + length <= text.size()) {
            result += QChar(*decoded);
            i += length - 1;
        } else {
            result += c;
        }
    }
    return result;
}

SettingsFile::Line SettingsFile::valueLine(const QString& keyPath, const QString& name, const QString& text)
{
    // The raw bytes are the name, "=" and the escaped text, with no blanks around "="; the Line
    // keeps the unescaped text as its value. Name "Msg" with text " hi" gives "Msg=\shi".
    return Line{(name + QLatin1Char('=') + escaped(text)).toUtf8(), Kind::Value, keyPath, name, text};
}

SettingsFile::Line SettingsFile::keyLine(const QString& keyPath)
{
    return Line{(QLatin1Char('[') + keyPath + QLatin1Char(']')).toUtf8(), Kind::Key, keyPath, {}, {}};
}

// Scans the whole file, so a value under a key path repeated in a later section is found too; -1
// when nothing matches.
qsizetype SettingsFile::indexOfValue(const QString& keyPath, const QString& name) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Kind::Value && sameName(line.keyPath, keyPath) && sameName(line.name, name))
            return i;
    }
    return -1;
}

// Starts one past the first matching key line, moves past each value line of that section, and
// stops at the next key line. Comments and blank lines do not move it. Example: [K], a=1, #c, [L]
// gives 2, so the new value goes after a=1 and before #c.
std::optional<qsizetype> SettingsFile::insertionPointOf(const QString& keyPath) const
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (at < 0) {
            if (line.kind == Kind::Key && sameName(line.keyPath, keyPath))
                at = i + 1;
        } else if (line.kind == Kind::Key) {
            break;
        } else if (line.kind == Kind::Value) {
            at = i + 1;
        }
    }
    if (at < 0)
        return std::nullopt;
    return at;
}

} // namespace platform
