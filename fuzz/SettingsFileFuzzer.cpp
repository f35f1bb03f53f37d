// Feeds arbitrary bytes to the settings-file reader as a file, and the same bytes as UTF-16 as a value to
// store in it: the value must come back exactly from the written file, whatever the file held around it,
// and everything else the file held must read the same as before. A file unchanged is the same bytes, and a
// removed value is gone.
#include "platform/settings/SettingsFile.h"

#include <cstdint>
#include <cstdlib>

using platform::SettingsFile;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

const QString kKeys[] = {
    QStringLiteral("Software\\ZorelFilmScreenSaver\\Values"),
    QStringLiteral("Software\\ZorelFilmScreenSaver\\Defaults"),
    QStringLiteral("Software\\ZorelFilmScreenSaver\\Options"),
};
const QString kNames[] = {
    QStringLiteral("ScreenSaverMsg"),
    QStringLiteral("UpdateUrl"),
    QStringLiteral("AutoWebUpdate"),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SettingsFile before = SettingsFile::parse(content);

    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(content.constData()), content.size() / 2);
    require(SettingsFile::unescaped(SettingsFile::escaped(text)) == text);

    SettingsFile same = before;
    same.addValue(kKeys[1], kNames[1], text);
    same.setValue(kKeys[2], kNames[2], before.value(kKeys[2], kNames[2]).value_or(text));
    require(same.changed() || same.toBytes() == before.toBytes());

    SettingsFile changed = before;
    changed.setValue(kKeys[0], kNames[0], text);
    const SettingsFile reread = SettingsFile::parse(changed.toBytes());
    require(reread.value(kKeys[0], kNames[0]) == text);
    for (const QString& key : kKeys) {
        require(reread.hasKey(key) == (before.hasKey(key) || key == kKeys[0]));
        for (const QString& name : kNames) {
            if (key != kKeys[0] || name != kNames[0])
                require(reread.value(key, name) == before.value(key, name));
        }
    }
    changed.removeValue(kKeys[0], kNames[0]);
    require(!SettingsFile::parse(changed.toBytes()).value(kKeys[0], kNames[0]));
    return 0;
}
