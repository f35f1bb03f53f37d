#pragma once

#include "stats/SettingsStore.h"

#include <QString>

class QWidget;

namespace dialogs {

// The export of the statistics file from the settings dialog: the save dialog asks where, then the
// dialog's eleven texts are written there. It keeps the path chosen last, which the upload sends.
class StatsFileExporter final {
public:
    static inline const QString DefaultSuffix = QStringLiteral("txt");
    static inline const QString InitialName = QStringLiteral("webstats");

    // False when the user cancelled the save dialog: nothing is written and the path stays as it was.
    // Throws netupdate::ExportError when the file could not be written; the path chosen is kept all the
    // same. The save dialog opens on the last path chosen, the first time on "webstats" in the user's
    // desktop folder.
    bool exportTexts(QWidget* parent, const stats::SettingTable& texts);
    // The path chosen last; empty before the first choice.
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

} // namespace dialogs
