#pragma once

#include "TextError.h"

#include "stats/SettingsStore.h"

#include <QString>

namespace netupdate {

// Why the statistics file could not be written, in the text people see.
class ExportError : public TextError {
public:
    using TextError::TextError;
};

// Writes the statistics file of these eleven texts (StatsFileText) to path, creating the file or
// replacing the one there. The file is written whole or not at all: it takes the place of an existing
// one only once every byte is on disk, so a failure leaves that file as it was. Throws ExportError.
void ExportStatsFile(const stats::SettingTable& texts, const QString& path);

} // namespace netupdate
