#include "StatsFile.h"

#include <QStringDecoder>
#include <QStringList>

#include <array>

namespace netupdate {

using stats::SettingCount;
using stats::SettingsData;
using stats::SettingTable;

namespace {

// The printable characters of Windows' Western code page at 0x80..0x9F; the five it leaves undefined keep
// their own code, as Windows converts them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = byte >= 0x80 && byte < 0xA0 ? QChar(kWindows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

// A file that is valid UTF-8 was written by this program or another of today's; anything else comes from
// Windows, in its Western code page.
QString decode(QByteArray content)
{
    const qsizetype nul = content.indexOf('\0');
    if (nul >= 0)
        content.truncate(nul);
    // A leading byte-order mark is kept as a character: it belongs to the first line's name, which then
    // matches nothing, instead of silently vanishing.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(content);
    return utf8.hasError() ? fromWindows1252(content) : text;
}

// CR, LF and CR LF each end a line; a line end at the very end adds no empty line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// The value of the first line whose text before its first "=" is the name in any letter case, untrimmed.
// Case folding rather than a collator: collation ignores a byte-order mark, which must spoil the name.
QString lookUp(const QStringList& lines, const QString& name)
{
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0 && QStringView(line).left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return {};
}

} // namespace

void ApplyStatsFile(const QByteArray& content)
{
    const QStringList lines = splitLines(decode(content));
    SettingTable found;
    for (int index = 0; index < SettingCount; ++index)
        found[index] = lookUp(lines, stats::SettingName(index));

    stats::SettingsStore::instance().modify([&found](SettingsData& data) {
        for (int index = 0; index < SettingCount; ++index) {
            if (found[index].isEmpty())
                continue;
            if (index == stats::ScreenSaverMsg && data.AllowMsgUpdate == 0)
                continue;
            data.SettingDefaults[index] = found[index];
            data.SettingValues[index] = found[index];
        }
    });
}

QByteArray StatsFileText(const SettingTable& texts)
{
    QString text;
    for (int index = 0; index < SettingCount; ++index)
        text += stats::SettingName(index) + QLatin1Char('=') + texts[index] + QStringLiteral("\r\n");
    return text.toUtf8();
}

} // namespace netupdate
