/*
 * Asks where to save the statistics file, remembers that path, then writes the texts there.
 */
#include "StatsFileExporter.h"

#include "netupdate/StatsFileExport.h"
#include "platform/Service.h"
#include "platform/desktop/DesktopFolder.h"
#include "platform/desktop/SaveFileDialog.h"

#include <QDir>

namespace dialogs {

bool StatsFileExporter::exportTexts(QWidget* parent, const stats::SettingTable& texts)
{
    const QString initialPath =
        m_path.isEmpty() ? QDir(platform::desktopFolder()).filePath(InitialName) : m_path;
    const auto chosen =
        platform::service<platform::SaveFileDialog>().choose(parent, {DefaultSuffix, initialPath});
    if (!chosen)
        return false;
    // The path is kept before writing, so a write that throws still leaves it for the next save
    // dialog and the upload.
    m_path = *chosen;
    netupdate::ExportStatsFile(texts, m_path);
    return true;
}

} // namespace dialogs
