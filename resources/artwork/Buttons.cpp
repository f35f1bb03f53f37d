// Pictures of the dialogs' buttons, on the dialog colour so that they blend into the button face.

#include "resources/artwork/Artwork.h"
#include "resources/artwork/Painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace art {

namespace {

// Small pictures are painted at eight times their size: their strokes are only a few pixels wide.
QImage drawIcon(QSize size, const std::function<void(QPainter&)>& paint)
{
    // The picture is painted on DialogGrey, so its reduced edge pixels blend into that colour
    // rather than into transparency.
    return reduce(paintLarge(size, 8, DialogGrey, paint), size);
}

// A thick arc of about three quarters of a circle, turning anticlockwise, with an arrowhead at its end.
void drawRestoreArrow(QPainter& painter, QPointF centre, double radius, double thickness)
{
    // Qt's arc angles are degrees anticlockwise from three o'clock: starting at -35 and sweeping
    // 265 ends at 230, at the lower left of the circle.
    constexpr double startDegrees = -35.0;
    constexpr double sweepDegrees = 265.0;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    // Moving onto the circle first keeps arcTo from drawing a line from the path's origin to the
    // arc's start.
    arc.arcMoveTo(circle, startDegrees);
    arc.arcTo(circle, startDegrees, sweepDegrees);
    QPainterPathStroker stroker;
    stroker.setWidth(thickness);
    stroker.setCapStyle(Qt::FlatCap);
    // The stroke becomes a filled outline `thickness` wide; the flat cap ends it square at the
    // tip, where the arrowhead takes over.
    QPainterPath shape = stroker.createStroke(arc);

    const double end = (startDegrees + sweepDegrees) * std::numbers::pi / 180.0;
    // The sine is negated because screen y grows downward while the angles turn anticlockwise. At
    // 230 degrees the tip lies about (-0.64, +0.77) radii from the centre, below and left of it.
    const QPointF tip = centre + QPointF(std::cos(end), -std::sin(end)) * radius;
    // The derivative of the tip's direction, so it points along the arc's anticlockwise travel: at
    // 230 degrees about (0.77, 0.64), right and down.
    const QPointF forward(-std::sin(end), -std::cos(end));
    const QPointF outward(std::cos(end), -std::sin(end));
    // Half-width of the head; it exceeds the stroke's half-width of thickness / 2, so the barbs
    // stand out on both sides. With thickness 4.6 the head spans 5.75 each way and reaches 7.5
    // ahead of the tip.
    const double head = 1.25 * thickness;
    QPainterPath arrowhead;
    arrowhead.addPolygon(QPolygonF(
        {tip + outward * head, tip + forward * 1.3 * head, tip - outward * head, tip + outward * head}));
    // One united path lets the outline pen draw a single contour, with no seam where arc and head
    // meet.
    shape = shape.united(arrowhead);

    QLinearGradient face(circle.topLeft(), circle.bottomRight());
    face.setColorAt(0.0, QColor(70, 190, 180));
    face.setColorAt(1.0, QColor(0, 110, 110));
    painter.setPen(QPen(QColor(0, 72, 72), 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(face);
    painter.drawPath(shape);
}

// A sheet of paper with a turned-down corner and a few lines of writing.
void drawPage(QPainter& painter, const QRectF& sheet)
{
    // For the 13-wide sheet of drawSaveDisk the fold is 3.9.
    const double fold = 0.3 * sheet.width();
    painter.setPen(QPen(QColor(110, 110, 122), 0.7, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::white);
    // The outline cuts the top-right corner diagonally, from `fold` left of it along the top to
    // `fold` below it on the right edge.
    painter.drawPolygon(
        QPolygonF({sheet.topLeft(), sheet.topRight() - QPointF(fold, 0), sheet.topRight() + QPointF(0, fold),
                   sheet.bottomRight(), sheet.bottomLeft()}));
    painter.setBrush(QColor(214, 214, 222));
    // The flap is the triangle between the cut and the point (right - fold, top + fold), the
    // corner turned inward.
    painter.drawPolygon(
        QPolygonF({sheet.topRight() - QPointF(fold, 0), sheet.topRight() - QPointF(fold, -fold),
                   sheet.topRight() + QPointF(0, fold)}));
    painter.setPen(QPen(QColor(150, 156, 170), 0.7));
    // Lines start below the flap, 2.5 apart, and stop 1.5 above the bottom. For the sheet at (2.5,
    // 1.5) sized 13 by 17 they fall at 7.6, 10.1, 12.6 and 15.1; 17.6 is past the 17.0 limit, so
    // there are four.
    for (double y = sheet.top() + fold + 2.2; y < sheet.bottom() - 1.5; y += 2.5) {
        painter.drawLine(QPointF(sheet.left() + 2, y), QPointF(sheet.right() - 2, y));
    }
}

void drawFloppyDisk(QPainter& painter, const QRectF& body)
{
    QLinearGradient plastic(body.topLeft(), body.bottomRight());
    plastic.setColorAt(0.0, QColor(64, 96, 170));
    plastic.setColorAt(1.0, QColor(28, 48, 112));
    painter.setPen(QPen(QColor(18, 28, 70), 0.7));
    painter.setBrush(plastic);
    painter.drawRoundedRect(body, 1.6, 1.6);
    // The metal shutter spans from 0.2 to 0.78 of the width along the top edge, 36% of the height
    // deep.
    const QRectF shutter(body.left() + 0.2 * body.width(), body.top(), 0.58 * body.width(),
                         0.36 * body.height());
    painter.setPen(QPen(QColor(120, 124, 136), 0.5));
    painter.setBrush(QColor(206, 210, 220));
    painter.drawRect(shutter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 48, 80));
    painter.drawRect(QRectF(shutter.left() + 0.62 * shutter.width(), shutter.top() + 1.2,
                            0.22 * shutter.width(), shutter.height() - 2.2));
    // The paper label fills the lower part, from 52% to 96% of the height.
    const QRectF label(body.left() + 0.15 * body.width(), body.top() + 0.52 * body.height(),
                       0.7 * body.width(), 0.44 * body.height());
    painter.setBrush(QColor(246, 246, 240));
    painter.drawRect(label);
    painter.setPen(QPen(QColor(170, 176, 196), 0.6));
    painter.drawLine(QPointF(label.left() + 1.5, label.top() + 2.5),
                     QPointF(label.right() - 1.5, label.top() + 2.5));
    painter.drawLine(QPointF(label.left() + 1.5, label.top() + 5),
                     QPointF(label.right() - 1.5, label.top() + 5));
}

// A thick green arrow from `tail` to `tip`, outlined in white so that it stands out from what it crosses.
void drawArrow(QPainter& painter, QPointF tail, QPointF tip, double width)
{
    const QPointF along = tip - tail;
    const double length = std::hypot(along.x(), along.y());
    // `tail` and `tip` must differ: the length is a divisor here.
    const QPointF forward = along / length;
    const QPointF across(-forward.y(), forward.x());
    // The head is 2.2 widths long, and its barbs spread 0.75 of that to each side of the shaft.
    const double head = 2.2 * width;
    const QPointF neck = tip - forward * head;
    const QPolygonF arrow({tail + across * width / 2, neck + across * width / 2, neck + across * head * 0.75,
                           tip, neck - across * head * 0.75, neck - across * width / 2,
                           tail - across * width / 2});
    // The white pen is 1.6 wide and the dark pen 0.6, drawn over the same polygon. The fill and
    // dark pen hide the white inside, leaving a white rim 0.5 wide outside the dark outline.
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(arrow);
    painter.setPen(QPen(QColor(10, 96, 34), 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(40, 160, 64));
    painter.drawPolygon(arrow);
}

} // namespace

QImage drawRestoreDefaults()
{
    const QSize size(49, 113);
    // The arrow fills the square at the top; the lower part stays free for the words.
    QImage picture =
        drawIcon(size, [](QPainter& painter) { drawRestoreArrow(painter, QPointF(24.5, 29), 13, 4.6); });
    // The words are drawn at their final size, where font hinting keeps such small letters crisp.
    QPainter painter(&picture);
    // This painter works on the reduced picture, so the text is drawn at its final pixel size.
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = liberationFont("Liberation Sans", 11);
    font.setHintingPreference(QFont::PreferFullHinting);
    painter.setFont(font);
    painter.setPen(QColor(16, 16, 16));
    const QStringList words = {QStringLiteral("Restore"), QStringLiteral("Default"),
                               QStringLiteral("Values")};
    for (int line = 0; line < words.size(); ++line) {
        // Three 14-pixel rows starting at y 56 end at 98, inside the picture's 113 height.
        painter.drawText(QRectF(0, 56 + 14 * line, size.width(), 14), Qt::AlignCenter, words[line]);
    }
    return picture;
}

QImage drawRestore()
{
    return drawIcon(QSize(32, 32),
                    [](QPainter& painter) { drawRestoreArrow(painter, QPointF(16, 16.5), 10, 3.8); });
}

QImage drawMagnifier()
{
    return drawIcon(QSize(20, 20), [](QPainter& painter) {
        // The handle is drawn first, so the lens drawn after covers the round cap where the two
        // meet near (11.4, 11.4).
        painter.setPen(QPen(QColor(40, 32, 28), 3.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(12.5, 12.5), QPointF(17.6, 17.6));
        const QPointF centre(8, 8);
        // The gradient's centre is offset up and left of the lens, so the light falls from the top
        // left, matching the highlight below.
        QRadialGradient glass(centre - QPointF(2, 2), 7);
        glass.setColorAt(0.0, QColor(236, 246, 255));
        glass.setColorAt(1.0, QColor(150, 190, 228));
        painter.setPen(QPen(QColor(70, 74, 86), 1.7));
        painter.setBrush(glass);
        painter.drawEllipse(centre, 5.6, 5.6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 220));
        painter.drawEllipse(QPointF(6.2, 6.0), 1.6, 1.1);
    });
}

QImage drawSaveDisk()
{
    return drawIcon(QSize(32, 32), [](QPainter& painter) {
        drawPage(painter, QRectF(2.5, 1.5, 13, 17));
        drawFloppyDisk(painter, QRectF(11.5, 12.5, 18.5, 18.5));
        drawArrow(painter, QPointF(8, 8), QPointF(19.5, 19.5), 2.6);
    });
}

QImage drawUploadHand()
{
    return drawIcon(QSize(28, 20), [](QPainter& painter) {
        painter.save();
        // The page rectangle is centred on the origin, so the 6-degree rotation turns it about its
        // own centre at (18.5, 7.5).
        painter.translate(18.5, 7.5);
        painter.rotate(6);
        drawPage(painter, QRectF(-6, -7, 12, 14));
        painter.restore();
        // The hand holds the page from below: fingers along its lower edge, the thumb up its face.
        const QPen outline(QColor(150, 96, 66), 0.55, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        const QColor skin(236, 190, 152);
        QPainterPathStroker finger;
        finger.setWidth(2.0);
        finger.setCapStyle(Qt::RoundCap);
        painter.setPen(outline);
        painter.setBrush(skin);
        painter.drawRoundedRect(QRectF(4.5, 11, 7.5, 6.6), 2.2, 2.2);
        // Each finger runs from x 9.5 to its tip and is stroked 2 wide with round caps. The lowest
        // finger is the shortest, and the outline pen and skin brush give each one an edge.
        for (const auto& [y, tip] : {std::pair{12.9, 21.0}, {14.6, 20.6}, {16.3, 19.6}}) {
            QPainterPath line(QPointF(9.5, y));
            line.lineTo(tip, y);
            painter.drawPath(finger.createStroke(line));
        }
        QPainterPath thumb(QPointF(8.5, 12.5));
        thumb.quadTo(11, 10.8, 13.6, 9.2);
        painter.drawPath(finger.createStroke(thumb));
        // The sleeve stops short of the corner, which must stay in the dialog colour.
        painter.setPen(QPen(QColor(20, 50, 120), 0.6));
        painter.setBrush(QColor(50, 86, 168));
        // Drawn last, the sleeve covers the palm's left end, where the two overlap between x 4.5
        // and 5.
        painter.drawRect(QRectF(0.5, 10, 4.5, 7.4));
    });
}

QImage drawAbort()
{
    return drawIcon(QSize(16, 16), [](QPainter& painter) {
        // The narrower bright stroke goes over the dark one, leaving a dark rim (3.6 - 2.2) / 2 =
        // 0.7 wide on each side of both bars.
        for (const auto& [colour, width] :
             {std::pair{QColor(140, 10, 10), 3.6}, {QColor(228, 46, 40), 2.2}}) {
            painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(3.8, 3.8), QPointF(12.2, 12.2));
            painter.drawLine(QPointF(12.2, 3.8), QPointF(3.8, 12.2));
        }
    });
}

} // namespace art
