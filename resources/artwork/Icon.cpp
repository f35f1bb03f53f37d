// The program's icon for menus and file managers: the saver's Earth framed by film on a black tile.

#include "resources/artwork/Artwork.h"
#include "resources/artwork/Globe.h"
#include "resources/artwork/Painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace art {

namespace {

// Holes per row; drawSprocketRow works out where the row starts from this count.
constexpr int holeCount = 6;

// A row of sprocket holes across the tile, their tops at `top`; sizes are fractions of the icon's side.
void drawSprocketRow(QPainter& painter, double side, double top)
{
    const double pitch = 0.15 * side;
    const double width = 0.085 * side;
    const double height = 0.055 * side;
    useSprocketHoleBrush(painter, top, height);
    // Centres the row on the tile: with side 128 the pitch is 19.2 and the five gaps span 96, so
    // the centres run from 16 to 112, equally far from each edge.
    const double firstCentre = (side - (holeCount - 1) * pitch) / 2.0;
    for (int hole = 0; hole < holeCount; ++hole) {
        const double centre = firstCentre + hole * pitch;
        painter.drawRoundedRect(QRectF(centre - width / 2, top, width, height), 0.2 * height, 0.2 * height);
    }
}

// The rule runs from 10% to 90% of the side, and the stops at 0.2 and 0.8 fade it to transparent
// over the first and last fifth of its length.
void drawRule(QPainter& painter, double side, double y)
{
    QLinearGradient fade(0.1 * side, 0, 0.9 * side, 0);
    fade.setColorAt(0.0, withAlpha(Teal, 0));
    fade.setColorAt(0.2, Teal);
    fade.setColorAt(0.8, Teal);
    fade.setColorAt(1.0, withAlpha(Teal, 0));
    painter.setPen(QPen(QBrush(fade), side / 128.0));
    painter.drawLine(QPointF(0.1 * side, y), QPointF(0.9 * side, y));
}

} // namespace

QImage drawIcon(int side)
{
    constexpr int factor = 4;
    const QSize size(side, side);
    const double s = side;
    // The globe comes back at `factor` times the size, so drawn into the s by s rect under the
    // scale below it fills `large` pixel for pixel.
    const QImage globe = paintGlobe(size, QPointF(s / 2, s / 2), 0.29 * s, factor);

    QImage large(size * factor, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    QPainter painter(&large);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(factor, factor);

    const QRectF tile(0.03 * s, 0.03 * s, 0.94 * s, 0.94 * s);
    QPainterPath outline;
    outline.addRoundedRect(tile, 0.16 * s, 0.16 * s);
    // Clipping to the rounded tile, inset 3% of the side on each edge, trims the square globe
    // image, the holes and the rules to its corners.
    painter.setClipPath(outline);
    painter.drawImage(QRectF(0, 0, s, s), globe);
    drawSprocketRow(painter, s, tile.top() + 0.045 * s);
    // These holes, 0.055 side high, end 0.045 side above the tile's bottom, the same gap the top
    // row leaves below the tile's top.
    drawSprocketRow(painter, s, tile.bottom() - 0.1 * s);
    drawRule(painter, s, 0.165 * s);
    drawRule(painter, s, 0.835 * s);
    // The outline is stroked unclipped, otherwise the half of the pen outside the path would be
    // cut off.
    painter.setClipping(false);
    painter.strokePath(outline, QPen(Teal, s / 96.0));
    painter.end();

    // Smooth scaling down from four times the size antialiases the icon, which then leaves the
    // premultiplied format used for painting.
    return large.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace art
