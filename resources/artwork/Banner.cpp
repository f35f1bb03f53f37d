// The saver's banner: a strip of film with the project's name. The scene stills are shown one at a time on
// its middle band (top 49, 120 high, anywhere between left 36 and right 608), so the name and everything
// that must stay readable live above and below that band; the band itself only carries a soft glow.

#include "resources/artwork/Artwork.h"
#include "resources/artwork/Painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace art {

namespace {

const QSize bannerSize(634, 182);
constexpr double stillsTop = 49.0;
constexpr double stillsBottom = 169.0;

void drawSprocketHoles(QPainter& painter)
{
    constexpr double pitch = 24.0;
    constexpr double holeWidth = 13.0;
    constexpr double holeHeight = 9.0;
    constexpr double top = 5.0;
    useSprocketHoleBrush(painter, top, holeHeight);
    for (double centre = bannerSize.width() / 2.0 - 13 * pitch; centre < bannerSize.width() + pitch;
         centre += pitch) {
        painter.drawRoundedRect(QRectF(centre - holeWidth / 2, top, holeWidth, holeHeight), 2.2, 2.2);
    }
}

void drawRules(QPainter& painter)
{
    QLinearGradient fade(18, 0, bannerSize.width() - 18, 0);
    fade.setColorAt(0.0, withAlpha(Teal, 0));
    fade.setColorAt(0.12, Teal);
    fade.setColorAt(0.88, Teal);
    fade.setColorAt(1.0, withAlpha(Teal, 0));
    painter.setPen(QPen(QBrush(fade), 1.0));
    painter.drawLine(QPointF(18, stillsTop - 3.5), QPointF(bannerSize.width() - 18, stillsTop - 3.5));
    painter.drawLine(QPointF(18, stillsBottom + 3.5), QPointF(bannerSize.width() - 18, stillsBottom + 3.5));
}

// Light from a projector spilling over the band where the stills appear.
void drawBandGlow(QPainter& painter)
{
    const QRectF band(0, stillsTop, bannerSize.width(), stillsBottom - stillsTop);
    painter.save();
    painter.setClipRect(band);
    painter.translate(band.center());
    painter.scale(1.0, 0.2);
    QRadialGradient glow(QPointF(0, 0), 330);
    glow.setColorAt(0.0, QColor(0, 96, 96, 150));
    glow.setColorAt(0.5, QColor(0, 60, 64, 70));
    glow.setColorAt(1.0, QColor(0, 40, 40, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(0, 0), 330, 330);
    painter.restore();
}

// "The ZOREL Film Project" on one baseline, the name large and widely spaced, the rest small.
void drawTitle(QPainter& painter)
{
    constexpr double baseline = 40.5;
    QFont nameFont = liberationFont("Liberation Serif", 34, QFont::Bold);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, 12);
    const QFont smallFont = liberationFont("Liberation Serif", 16, QFont::Normal, true);
    const QString before = QStringLiteral("The");
    const QString name = QStringLiteral("ZOREL");
    const QString after = QStringLiteral("Film Project");
    constexpr double gap = 14.0;

    QPainterPath nameText;
    nameText.addText(0, 0, nameFont, name);
    QPainterPath beforeText;
    beforeText.addText(0, 0, smallFont, before);
    QPainterPath afterText;
    afterText.addText(0, 0, smallFont, after);
    // Letter spacing also follows the last letter; leave it out of the centring.
    const double nameWidth = nameText.boundingRect().right();
    const double total =
        beforeText.boundingRect().right() + gap + nameWidth + gap + afterText.boundingRect().right();
    double x = (bannerSize.width() - total) / 2.0;

    const QPointF nameAt(x + beforeText.boundingRect().right() + gap, baseline);
    const QPointF afterAt(nameAt.x() + nameWidth + gap, baseline);
    beforeText.translate(x, baseline);
    nameText.translate(nameAt);
    afterText.translate(afterAt);

    for (const double spread : {2.4, 1.2}) {
        painter.setPen(QPen(withAlpha(Teal, 32), spread * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(nameText);
    }
    QLinearGradient face(0, baseline - 23, 0, baseline);
    face.setColorAt(0.0, LightTeal);
    face.setColorAt(0.55, QColor(0, 150, 148));
    face.setColorAt(1.0, Teal);
    painter.fillPath(nameText, face);
    painter.fillPath(beforeText, QColor(0, 160, 156));
    painter.fillPath(afterText, QColor(0, 160, 156));
}

// Edge print, as on real stock: dim, small, between the bottom rule and the edge.
void drawEdgePrint(QPainter& painter)
{
    painter.setFont(liberationFont("Liberation Sans", 7));
    painter.setPen(QColor(70, 92, 90));
    int frame = 12;
    for (double x = 40; x < bannerSize.width() - 60; x += 150, ++frame) {
        painter.drawText(QPointF(x, 180), QStringLiteral("ZFP \u25B8 %1").arg(frame));
    }
}

} // namespace

QImage drawBanner()
{
    return reduce(paintLarge(bannerSize, 3, Qt::black,
                             [](QPainter& painter) {
                                 drawBandGlow(painter);
                                 drawSprocketHoles(painter);
                                 drawRules(painter);
                                 drawTitle(painter);
                                 drawEdgePrint(painter);
                             }),
                  bannerSize);
}

} // namespace art
