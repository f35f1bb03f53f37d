#pragma once

#include <QImage>
#include <QString>

// Empty when both images hold the same pixels; otherwise says how many differ and where the first one is.
inline QString imageDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("sizes differ");
    int count = 0;
    QString first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y) | 0xff000000;
            const QRgb e = expected.pixel(x, y) | 0xff000000;
            if (a == e)
                continue;
            if (count++ == 0)
                first =
                    QStringLiteral("(%1,%2) is %3, expected %4").arg(x).arg(y).arg(a, 8, 16).arg(e, 8, 16);
        }
    }
    return count == 0 ? QString() : QStringLiteral("%1 pixels differ, first at %2").arg(count).arg(first);
}
