#pragma once

#include <QString>

class QFontMetrics;

// What the message line shows of a message, which may come from a downloaded file: its first line, cut at
// the end (marked by "…") to the width it has, so that no message costs more to lay out and draw than a
// short one. The caller shows it as plain text.
QString MessageLineText(const QString& message, const QFontMetrics& metrics, int width);
