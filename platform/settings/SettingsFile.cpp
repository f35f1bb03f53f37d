/*
 * Parses an INI-style settings file into line records that point into one byte buffer. Edits
 * append new bytes to that buffer and then repoint, insert or drop records, so untouched lines,
 * comments and line ends are written back byte for byte. parse classifies each line as a key, a
 * value or other, and stores a hash of the folded name; a lookup compares that hash first and then
 * the decoded, folded name. placeOf finds a value's line and the end of the key's first section,
 * and put uses these to overwrite a line, insert one or append a new section. Values are stored
 * with escaped and read back with unescaped.
 */
#include "SettingsFile.h"

#include "SameName.h"
#include "platform/files/TextDecoding.h"

#include <QStringView>

#include <algorithm>

namespace platform {

namespace {

// The mark is stripped by parse, remembered in m_byteOrderMark and written again by toBytes.
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Only spaces and tabs: any other character, a no-break space included, is part of the value.
QByteArrayView trimmedBlanks(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(QLatin1Char(text[begin])))
        ++begin;
    while (end > begin && isBlank(QLatin1Char(text[end - 1])))
        --end;
    return text.sliced(begin, end - begin);
}

// The line without its line end: CR LF, LF or CR.
QByteArrayView withoutLineEnd(QByteArrayView line)
{
    // CR LF is tested first; otherwise only the LF would be removed and the CR would stay in the
    // line.
    if (line.endsWith("\r\n"))
        return line.chopped(2);
    return !line.isEmpty() && isLineEnd(line.back()) ? line.chopped(1) : line;
}

qsizetype lineEndLength(QByteArrayView bytes, qsizetype at)
{
    if (at >= bytes.size())
        return 0;
    // At the end of the buffer the length is 0, so a last line without a line end gives next ==
    // size.
    return bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
}

// What one line holds, by its bytes: ASCII signs mean the same in UTF-8 and in Windows-1252.
struct LineParts {
    bool isKey = false;
    bool isValue = false;
    QByteArrayView name; // the key path of a key line
    QByteArrayView value;
};

LineParts partsOf(QByteArrayView line)
{
    const QByteArrayView trimmed = trimmedBlanks(line);
    // Blank lines and lines starting with '#' or ';' are neither keys nor values.
    if (trimmed.isEmpty() || trimmed.startsWith('#') || trimmed.startsWith(';'))
        return {};
    // Blanks inside the brackets are trimmed, so "[ a ]" names key "a", and "[]" is a key with an
    // empty name.
    if (trimmed.size() >= 2 && trimmed.startsWith('[') && trimmed.endsWith(']'))
        return {true, false, trimmedBlanks(trimmed.sliced(1, trimmed.size() - 2)), {}};
    // The split is at the first '=', so "a=b=c" gives name "a" and value "b=c"; this is why
    // canHold refuses a name that contains '='.
    const qsizetype equals = trimmed.indexOf('=');
    if (equals < 0)
        return {};
    return {false, true, trimmedBlanks(trimmed.first(equals)), trimmedBlanks(trimmed.sliced(equals + 1))};
}

quint32 hashOf(QStringView folded)
{
    // Each UTF-16 unit is XORed in and then multiplied, with the arithmetic wrapping modulo 2^32.
    quint32 hash = 2166136261u;
    for (const QChar c : folded)
        hash = (hash ^ c.unicode()) * 16777619u;
    return hash;
}

// The same hash as hashOf(foldedName(fromUtf8OrWindows1252(name))), without making a string for a name in
// ASCII.
quint32 foldedHash(QByteArrayView name)
{
    quint32 hash = 2166136261u;
    for (const char byte : name) {
        const auto c = static_cast<unsigned char>(byte);
        // Any non-ASCII byte sends the whole name through decoding and folding, so the hash equals
        // the one Wanted computes from the same name. For ASCII, mapping A-Z to a-z matches
        // folding, so "Key" and "KEY" both hash as "key".
        if (c >= 0x80)
            return hashOf(foldedName(fromUtf8OrWindows1252(name)));
        hash = (hash ^ static_cast<quint32>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c)) * 16777619u;
    }
    return hash;
}

bool isAsciiHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

bool isTrimmedText(const QString& text)
{
    // parse trims spaces and tabs at both ends and splits at CR or LF, so a name with either could
    // never be found again.
    return !text.isEmpty() && !isBlank(text.front()) && !isBlank(text.back()) && !holdsLineBreak(text) &&
           text.isValidUtf16();
}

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

QString hexEscape(char c, char16_t code, int digits)
{
    return QStringLiteral("\\%1%2")
        .arg(QLatin1Char(c))
        .arg(static_cast<uint>(code), digits, 16, QLatin1Char('0'));
}

bool isControl(char16_t c)
{
    return c < 0x20 || c == 0x7F;
}

} // namespace

// The folded hash is computed once here and then compared against every line of a search.
SettingsFile::Wanted::Wanted(const QString& wanted)
    : name(wanted)
    , hash(hashOf(foldedName(wanted)))
{}

SettingsFile SettingsFile::parse(const QByteArray& content)
{
    SettingsFile file;
    file.m_byteOrderMark = QByteArrayView(content).startsWith(kByteOrderMark);
    file.m_bytes = file.m_byteOrderMark ? content.sliced(kByteOrderMark.size()) : content;
    const QByteArrayView bytes(file.m_bytes);
    std::vector<Line>& lines = file.m_lines;
    qsizetype begin = 0;
    while (begin < bytes.size()) {
        qsizetype end = begin;
        while (end < bytes.size() && !isLineEnd(bytes[end]))
            ++end;
        // Example: in "a=1\r\nb=2" the first line has begin 0 and end 3, the line end is 2 bytes
        // long, and next is 5.
        const qsizetype next = end + lineEndLength(bytes, end);
        const LineParts parts = partsOf(bytes.sliced(begin, end - begin));
        const Kind kind = parts.isKey ? Kind::Key : parts.isValue ? Kind::Value : Kind::Other;
        // Lines that mean nothing here share one record, so a file of blank lines costs no more than them.
        if (kind == Kind::Other && !lines.empty() && lines.back().kind == Kind::Other)
            lines.back().size = quint32(next - lines.back().begin);
        else
            lines.push_back({quint32(begin), quint32(next - begin),
                             kind == Kind::Other ? 0 : foldedHash(parts.name), kind});
        begin = next;
    }
    return file;
}

QByteArray SettingsFile::toBytes() const
{
    QByteArray bytes;
    // The extra byte leaves room for the '\n' that toBytes may add after a last line that has no
    // line end.
    bytes.reserve(m_bytes.size() + kByteOrderMark.size() + 1);
    if (m_byteOrderMark)
        bytes += kByteOrderMark;
    for (const Line& line : m_lines) {
        const QByteArrayView lineBytes = bytesOf(line);
        bytes += lineBytes;
        // Only a last line without its own line end lacks one here; it gets '\n' so that lines
        // appended after it do not join it.
        if (!isLineEnd(lineBytes.back()))
            bytes += '\n';
    }
    return bytes;
}

bool SettingsFile::hasKey(const QString& keyPath) const
{
    const Wanted key(keyPath);
    // A section header counts even when the section holds no values.
    return std::any_of(m_lines.cbegin(), m_lines.cend(),
                       [&](const Line& line) { return line.kind == Kind::Key && isNamed(line, key); });
}

std::optional<QString> SettingsFile::value(const QString& keyPath, const QString& name) const
{
    const std::optional<qsizetype> at = placeOf(keyPath, name).value;
    if (!at)
        return std::nullopt;
    // partsOf trims blanks from the value, so spaces at its ends survive only as the "\s" escapes
    // that escaped writes.
    return unescaped(fromUtf8OrWindows1252(partsOf(withoutLineEnd(bytesOf(m_lines[*at]))).value));
}

bool SettingsFile::canHold(const QString& keyPath, const QString& name)
{
    // A name starting with '#', ';' or '[' would read back as a comment or a key line.
    return isTrimmedText(keyPath) && isTrimmedText(name) && !name.contains(QLatin1Char('=')) &&
           !name.startsWith(QLatin1Char('#')) && !name.startsWith(QLatin1Char(';')) &&
           !name.startsWith(QLatin1Char('['));
}

void SettingsFile::setValue(const QString& keyPath, const QString& name, const QString& text)
{
    // A name that cannot be held is silently ignored here; IniRegistry::write checks canHold
    // beforehand and reports false.
    if (canHold(keyPath, name))
        put(placeOf(keyPath, name), keyPath, name, text);
}

void SettingsFile::addValue(const QString& keyPath, const QString& name, const QString& text)
{
    if (!canHold(keyPath, name))
        return;
    // Nothing is written when any section of the key already holds the value.
    if (const Place place = placeOf(keyPath, name); !place.value)
        put(place, keyPath, name, text);
}

void SettingsFile::removeValue(const QString& keyPath, const QString& name)
{
    const Wanted key(keyPath);
    const Wanted wanted(name);
    bool inKey = false;
    std::size_t kept = 0;
    // The records are compacted in place. Each key line decides whether the lines that follow
    // belong to the key, so the value is removed from every section with that key path.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line line = m_lines[i];
        if (line.kind == Kind::Key)
            inKey = isNamed(line, key);
        else if (inKey && line.kind == Kind::Value && isNamed(line, wanted))
            continue;
        m_lines[kept++] = line;
    }
    // The file counts as changed only when at least one line was dropped.
    m_changed = m_changed || kept != m_lines.size();
    m_lines.resize(kept);
}

QString SettingsFile::escaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // parse trims blanks, so a space at the first or last position becomes "\s": " a " is
        // written as "\sa\s". A tab is written as "\t" anywhere.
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
        // Any character that is not a backslash takes the default branch by switching on 0.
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
        // The length check rejects an escape cut off at the end. Example: "\x4" as the last three
        // characters yields digits "4", which decode, but 0 + 4 > 3, so the backslash is kept as
        // text.
        if (decoded && i + length <= text.size()) {
            result += QChar(*decoded);
            i += length - 1;
        } else {
            // Only the backslash is copied here; the character after it is handled on the next
            // pass. So "\q" stays "\q".
            result += c;
        }
    }
    return result;
}

QByteArrayView SettingsFile::bytesOf(const Line& line) const
{
    return QByteArrayView(m_bytes).sliced(line.begin, line.size);
}

QByteArrayView SettingsFile::nameBytesOf(const Line& line) const
{
    return partsOf(withoutLineEnd(bytesOf(line))).name;
}

bool SettingsFile::isNamed(const Line& line, const Wanted& wanted) const
{
    // Equal hashes do not prove equal names, so a hash match is confirmed by comparing the decoded
    // names.
    return line.nameHash == wanted.hash && sameName(fromUtf8OrWindows1252(nameBytesOf(line)), wanted.name);
}

SettingsFile::Place SettingsFile::placeOf(const QString& keyPath, const QString& name) const
{
    const Wanted key(keyPath);
    const Wanted wanted(name);
    Place place;
    bool inKey = false;
    bool inFirstSection = false;
    // The scan stops at the first line that holds the value, in any section of the key.
    for (qsizetype i = 0; i < qsizetype(m_lines.size()) && !place.value; ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Kind::Key) {
            inKey = isNamed(line, key);
            // inFirstSection is true only for the first matching section: later sections with the
            // same key path find place.end already set.
            inFirstSection = inKey && !place.end;
        } else if (!inKey || line.kind != Kind::Value) {
            continue;
        } else if (isNamed(line, wanted)) {
            place.value = i;
        }
        // Only key and value lines reach this point, so place.end stops after the last value of
        // the first section. Example: with lines "[A]", "x=1", a blank line and "[B]", end is 2,
        // and a new value goes before the blank line.
        if (inFirstSection)
            place.end = i + 1;
    }
    return place;
}

// Writes the value at its place: over the line that holds it, else at the end of the key's first section,
// else in a new key at the end of the file.
void SettingsFile::put(const Place& place, const QString& keyPath, const QString& name, const QString& text)
{
    const QByteArray escapedText = escaped(text).toUtf8();
    if (place.value) {
        // The line keeps the spelling of its name and its line end.
        const Line old = m_lines[*place.value];
        const QByteArrayView oldBytes = bytesOf(old);
        // This is the old line end (CR LF, LF or CR), which the new line reuses.
        const QByteArrayView oldEnd = oldBytes.sliced(withoutLineEnd(oldBytes).size());
        QByteArray line = nameBytesOf(old).toByteArray() + '=' + escapedText;
        line += oldEnd.isEmpty() ? QByteArrayView("\n") : oldEnd;
        // Writing the same text in the same spelling leaves the records and m_changed as they
        // were.
        if (line == oldBytes)
            return;
        // The record points to the newly appended bytes; the old line's bytes stay in m_bytes but
        // are no longer referenced.
        m_lines[*place.value] = appended(Kind::Value, line, old.nameHash);
    } else if (place.end) {
        const Line line = appended(Kind::Value, name.toUtf8() + '=' + escapedText + '\n', Wanted(name).hash);
        m_lines.insert(m_lines.begin() + *place.end, line);
    } else {
        // A blank line goes before a new key unless the file is empty or already ends in a blank
        // line.
        if (!m_lines.empty() && !endsWithBlankLine())
            m_lines.push_back(appended(Kind::Other, "\n", 0));
        m_lines.push_back(appended(Kind::Key, '[' + keyPath.toUtf8() + "]\n", Wanted(keyPath).hash));
        m_lines.push_back(appended(Kind::Value, name.toUtf8() + '=' + escapedText + '\n', Wanted(name).hash));
    }
    m_changed = true;
}

// Whether the last line of the file is empty, so that a new key after it stands apart.
bool SettingsFile::endsWithBlankLine() const
{
    const QByteArrayView last = withoutLineEnd(bytesOf(m_lines.back()));
    // A merged Other record can hold several lines. Without its final line end, "\n\n" still ends
    // in a line end, which shows that its last line is blank.
    return last.isEmpty() || isLineEnd(last.back());
}

SettingsFile::Line SettingsFile::appended(Kind kind, const QByteArray& bytes, quint32 nameHash)
{
    // The offset is taken before the bytes are added, so it points at the first appended byte.
    const Line line{quint32(m_bytes.size()), quint32(bytes.size()), nameHash, kind};
    m_bytes += bytes;
    return line;
}

} // namespace platform
