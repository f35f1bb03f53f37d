/*
 * Draws an image onto a target image, or fills a rectangle of it, each time with a short-lived
 * QPainter, for the fake surface's flushed requests.
 */
#include "FakeDriftSurface.h"

#include <QPainter>

namespace platform {

void FakeDriftSurface::paint(QImage& target, QPoint at, const QImage& source)
{
    QPainter painter(&target);
    painter.drawImage(at, source);
}

void FakeDriftSurface::paintRect(QImage& target, const QRect& rect, const QColor& colour)
{
    QPainter painter(&target);
    painter.fillRect(rect, colour);
}

} // namespace platform
