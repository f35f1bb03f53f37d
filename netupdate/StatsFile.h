#pragma once

#include "stats/SettingsStore.h"

#include <QByteArray>

namespace netupdate {

// The statistics file: one "name=value" line for each setting. Written in UTF-8; read as UTF-8 when it is
// valid UTF-8, otherwise as Windows' Western code page (Windows-1252), the encoding of files written there.

// Takes over every setting the content names with a non-empty value, into both the defaults and the
// values, as one step under the store's lock; the message line only while AllowMsgUpdate is on.
// Never fails: whatever cannot match a name is skipped.
void ApplyStatsFile(const QByteArray& content);

// The writer's form: the eleven lines in setting order, each ended by CR LF.
QByteArray StatsFileText(const stats::SettingTable& texts);

} // namespace netupdate
