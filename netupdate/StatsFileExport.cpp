#include "StatsFileExport.h"

#include "StatsFile.h"

#include <QSaveFile>

namespace netupdate {

void ExportStatsFile(const stats::SettingTable& texts, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExportError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray content = StatsFileText(texts);
    // commit() takes the file in even when the last of the buffered bytes fail to reach the disk, so the
    // buffer is flushed first; a file left uncommitted is discarded.
    if (file.write(content) != content.size() || !file.flush() || !file.commit())
        throw ExportError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

} // namespace netupdate
