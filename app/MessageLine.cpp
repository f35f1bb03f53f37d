#include "MessageLine.h"

#include <QFontMetrics>

namespace {

// No character that can be seen is narrower than half a pixel, so nothing beyond this many can show.
qsizetype mostCharactersIn(int width)
{
    return 2 * static_cast<qsizetype>(qMax(width, 1)) + 1;
}

} // namespace

QString MessageLineText(const QString& message, const QFontMetrics& metrics, int width)
{
    qsizetype end = message.size();
    for (const QChar lineEnd : {QLatin1Char('\n'), QLatin1Char('\r')}) {
        const qsizetype at = message.indexOf(lineEnd);
        if (at >= 0)
            end = qMin(end, at);
    }
    const QString line = message.left(qMin(end, mostCharactersIn(width)));
    return metrics.elidedText(line, Qt::ElideRight, width);
}
