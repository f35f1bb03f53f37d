#include "StatsFile.h"

#include "platform/files/TextDecoding.h"
#include "platform/settings/SameName.h"

#include <QStringList>

namespace netupdate {

using stats::SettingCount;
using stats::SettingsData;
using stats::SettingTable;

namespace {

// A file that is valid UTF-8 was written by this program or another of today's; anything else comes from
// Windows, in its Western code page.
QString decode(QByteArray content)
{
    const qsizetype nul = content.indexOf('\0');
    if (nul >= 0)
        content.truncate(nul);
    // A leading byte-order mark is kept as a character: it belongs to the first line's name, which then
    // matches nothing, instead of silently vanishing.
    return platform::fromUtf8OrWindows1252(content);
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
        if (equals >= 0 && platform::sameName(QStringView(line).left(equals), name))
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
