#pragma once

#include "stats/SettingsStore.h"

#include <QByteArray>

namespace netupdate {

// The statistics file: one "name=value" line for each setting, in the locale's 8-bit encoding.

// Takes over every setting the content names with a non-empty value, into both the defaults and the
// values, as one step under the store's lock; the message line only while AllowMsgUpdate is on.
// Never fails: whatever cannot match a name is skipped.
void ApplyStatsFile(const QByteArray& content);

// The writer's form: the eleven lines in setting order, each ended by CR LF.
QByteArray StatsFileText(const stats::SettingTable& texts);

} // namespace netupdate
