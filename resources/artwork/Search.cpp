// The progress dialog's searching animation: a magnifying glass circling over a computer.

#include "resources/artwork/Artwork.h"
#include "resources/artwork/Painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace art {

namespace {

// Sizes and positions are in final pixels; paintLarge supplies the enlargement.
const QSize frameSize(48, 45);
const QPointF circleCentre(25, 21);
constexpr double circleRadiusX = 8.5;
constexpr double circleRadiusY = 6;
constexpr double lensRadius = 7;

void drawComputer(QPainter& painter)
{
    // The neck and foot of the stand are drawn before the monitor, so the monitor's outline covers
    // their top join.
    const QRectF monitor(6, 9, 29, 23);
    QLinearGradient plastic(monitor.topLeft(), monitor.bottomRight());
    plastic.setColorAt(0.0, QColor(232, 226, 208));
    plastic.setColorAt(1.0, QColor(178, 170, 148));
    painter.setPen(QPen(QColor(96, 90, 76), 0.7));
    painter.setBrush(plastic);
    painter.drawRect(QRectF(15.5, 32, 10, 2.5));
    painter.drawRoundedRect(QRectF(10.5, 34.5, 20, 3), 1, 1);
    painter.drawRoundedRect(monitor, 1.5, 1.5);

    // Inset by 3 on three sides and 4 at the bottom, which leaves room for the power light.
    const QRectF screen = monitor.adjusted(3, 3, -3, -4);
    QLinearGradient glass(screen.topLeft(), screen.bottomLeft());
    glass.setColorAt(0.0, QColor(24, 92, 150));
    glass.setColorAt(1.0, QColor(8, 40, 88));
    painter.setPen(QPen(QColor(40, 40, 44), 0.6));
    painter.setBrush(glass);
    painter.drawRect(screen);
    // A small window with a few lines of text on the screen.
    const QRectF window = screen.adjusted(3, 2.5, -6, -4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(236, 236, 236));
    painter.drawRect(window);
    painter.setBrush(QColor(0, 0, 128));
    painter.drawRect(QRectF(window.left(), window.top(), window.width(), 2));
    painter.setPen(QPen(QColor(120, 120, 130), 0.6));
    // Text lines are 1.6 apart and start below the 2-pixel title bar.
    for (double y = window.top() + 3.6; y < window.bottom() - 0.8; y += 1.6)
        painter.drawLine(QPointF(window.left() + 1, y), QPointF(window.right() - 1.5, y));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 200, 90));
    painter.drawEllipse(QRectF(monitor.right() - 4.5, monitor.bottom() - 3, 1.6, 1.6));
}

// The lens shows what lies beneath it enlarged; the handle points to the lower right.
void drawMagnifier(QPainter& painter, QPointF lens)
{
    // Because y grows downward, a 45-degree direction with positive cosine and sine points to the
    // lower right.
    constexpr double handleAngle = std::numbers::pi / 4;
    const QPointF along(std::cos(handleAngle), std::sin(handleAngle));
    // A dark, wide stroke with a lighter, narrower one on top gives the handle an outline.
    painter.setPen(QPen(QColor(60, 40, 24), 3.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(lens + along * (lensRadius + 1.5), lens + along * (lensRadius + 9));
    painter.setPen(QPen(QColor(150, 100, 60), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(lens + along * (lensRadius + 2), lens + along * (lensRadius + 8.5));

    // save and restore keep the clip and the magnifying transform from reaching the rim and shine
    // drawn afterwards.
    painter.save();
    QPainterPath lensArea;
    lensArea.addEllipse(lens, lensRadius, lensRadius);
    painter.setClipPath(lensArea);
    // Filling the disc with the dialog face first hides the unmagnified computer beneath the lens.
    painter.fillRect(QRectF(lens.x() - lensRadius, lens.y() - lensRadius, 2 * lensRadius, 2 * lensRadius),
                     DialogGrey);
    // Translating to the lens, scaling, then translating back enlarges about the lens centre, so
    // the point under the centre stays put while the rest grows 1.6 times.
    painter.translate(lens);
    painter.scale(1.6, 1.6);
    painter.translate(-lens);
    drawComputer(painter);
    painter.restore();

    // The translucent shine is drawn over the magnified view, with its highlight offset up and to
    // the left.
    QRadialGradient shine(lens - QPointF(2.5, 2.5), lensRadius * 1.4);
    shine.setColorAt(0.0, QColor(255, 255, 255, 120));
    shine.setColorAt(1.0, QColor(170, 210, 250, 40));
    painter.setPen(QPen(QColor(70, 74, 86), 1.8));
    painter.setBrush(shine);
    painter.drawEllipse(lens, lensRadius, lensRadius);
}

} // namespace

QImage drawSearchFrame(int frame)
{
    // Each frame advances by an equal share of a full turn. Frame 0 puts the lens at (33.5, 21); a
    // quarter turn gives (25, 15), since the negated sine moves it counterclockwise on screen.
    const double angle = 2 * std::numbers::pi * frame / SearchFrameCount;
    const QPointF lens =
        circleCentre + QPointF(circleRadiusX * std::cos(angle), -circleRadiusY * std::sin(angle));
    return reduce(paintLarge(frameSize, 8, DialogGrey,
                             [lens](QPainter& painter) {
                                 drawComputer(painter);
                                 drawMagnifier(painter, lens);
                             }),
                  frameSize);
}

} // namespace art
