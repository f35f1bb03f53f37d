#pragma once

#include <QColor>
#include <QFont>
#include <QGradientStops>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <functional>

class QPainter;

namespace art {

inline const QColor Teal(0, 128, 128);
inline const QColor LightTeal(60, 200, 190);
// The face colour of the dialogs; pictures shown on a dialog are drawn on it so that they look transparent.
inline const QColor DialogGrey(240, 240, 240);

// Pictures are painted at `factor` times their final size and then reduced: the painting code works in
// final pixels, and edges, thin lines and small figures come out soft instead of stair-stepped.
QImage paintLarge(QSize size, int factor, const QColor& background,
                  const std::function<void(QPainter&)>& paint);
QImage reduce(const QImage& large, QSize size);

// The finish shared by the film stills: brush-like smoothing, reduction, a darker rim and film grain.
QImage finishStill(QImage large, QSize size, std::uint32_t seed);

// Kuwahara filter: flattens areas into strokes while keeping edges, which gives a painted look.
void paintStrokes(QImage& image, int radius);
void addVignette(QImage& image, double strength);
void addGrain(QImage& image, int amplitude, std::uint32_t seed);

// A Liberation font ("Liberation Serif", "Liberation Sans"); the program stops if the family is missing,
// since a substitute would silently change every picture with text.
QFont liberationFont(const char* family, double pixelSize, QFont::Weight weight = QFont::Normal,
                     bool italic = false);

QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(const QColor& colour, int alpha);

void fillVertical(QPainter& painter, const QRectF& area, const QGradientStops& stops);
// No pen, and the light grey of a film's sprocket holes lit from above, for holes from `top` down `height`.
void useSprocketHoleBrush(QPainter& painter, double top, double height);
void fillGlow(QPainter& painter, QPointF centre, double radius, const QColor& colour);

// A closed outline of hills or mountains whose ridge wanders around `baseY`; `sharp` gives peaks
// instead of rounded hills. The outline is closed along `bottom`.
struct Ridge {
    double left;
    double right;
    double baseY;
    double amplitude;
    double frequency;
    double bottom;
    bool sharp;
    int octaves = 5;
};
QPainterPath ridgePath(const Ridge& ridge, std::uint32_t seed);
// The height of that ridge at `x`.
double ridgeY(const Ridge& ridge, double x, std::uint32_t seed);

// A standing person, feet at `feet`; `robe` gives a long garment instead of legs.
void drawPerson(QPainter& painter, QPointF feet, double height, const QColor& clothes, const QColor& skin,
                bool robe);
// The head and shoulders of a seated onlooker seen from behind; `rim` lights the top edge.
void drawOnlooker(QPainter& painter, QPointF base, double width, const QColor& fill, const QColor& rim);
// A flat-topped acacia, its trunk foot at `base`.
void drawAcacia(QPainter& painter, QPointF base, double height, const QColor& colour);
void drawStars(QPainter& painter, const QRectF& area, int count, std::uint32_t seed);

} // namespace art
