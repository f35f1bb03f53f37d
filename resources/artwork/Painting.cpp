/*
 * Holds the helpers the picture code shares: supersampled painting and reduction, finishing of
 * film stills, font lookup, colour arithmetic, gradient brushes and procedurally drawn shapes. A
 * picture is painted by a callback on the enlarged canvas from paintLarge. Then either reduce
 * brings it to final size, or finishStill does so after smoothing it into strokes and before
 * adding a vignette and grain. The shape functions take their randomness from Random or
 * fractalNoise, seeded from their arguments, so the same inputs always give the same drawing.
 */
#include "resources/artwork/Painting.h"

#include "resources/artwork/Noise.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

QImage paintLarge(QSize size, int factor, const QColor& background,
                  const std::function<void(QPainter&)>& paint)
{
    // The canvas is size times factor, and the painter is scaled by factor, so the callback draws
    // in final pixels. A 48 by 45 picture at factor 8 is painted on 384 by 360.
    QImage large(size * factor, QImage::Format_ARGB32_Premultiplied);
    large.fill(background);
    QPainter painter(&large);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    painter.scale(factor, factor);
    paint(painter);
    return large;
}

QImage reduce(const QImage& large, QSize size)
{
    // IgnoreAspectRatio gives exactly the requested size, and the conversion drops the alpha
    // channel.
    return large.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

QImage finishStill(QImage large, QSize size, std::uint32_t seed)
{
    // Strokes are laid at the enlarged size, where radius 2 is a small fraction of a final pixel.
    // Vignette and grain come after reduction, so the grain stays one value per final pixel
    // instead of being smoothed away.
    paintStrokes(large, 2);
    QImage still = reduce(large, size);
    addVignette(still, 0.35);
    addGrain(still, 4, seed);
    return still;
}

namespace {

// Summed-area table of one per-pixel quantity, one row and column larger than the image.
class AreaSums final {
public:
    // Row 0 and column 0 stay zero, so sum works for rectangles touching the top or left edge
    // without a special case.
    AreaSums(const QImage& image, const std::function<double(QRgb)>& quantity)
        : m_width(image.width() + 1)
        , m_sums(static_cast<std::size_t>(m_width * (image.height() + 1)), 0.0)
    {
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            double rowSum = 0.0;
            for (int x = 0; x < image.width(); ++x) {
                rowSum += quantity(line[x]);
                // Each entry holds the total over all pixels above and to the left: this row's
                // running sum plus the entry directly above.
                at(x + 1, y + 1) = at(x + 1, y) + rowSum;
            }
        }
    }

    // Sum over the pixels x0..x1-1, y0..y1-1.
    double sum(int x0, int y0, int x1, int y1) const
    {
        // Inclusion and exclusion of the four corners give any rectangle's total in constant time,
        // whatever its size.
        return value(x1, y1) - value(x0, y1) - value(x1, y0) + value(x0, y0);
    }

private:
    double& at(int x, int y) { return m_sums[static_cast<std::size_t>(y * m_width + x)]; }
    double value(int x, int y) const { return m_sums[static_cast<std::size_t>(y * m_width + x)]; }

    int m_width;
    std::vector<double> m_sums;
};

double luminance(QRgb pixel)
{
    // The familiar Rec. 601 luma weights, giving values in 0..255 for 8-bit channels.
    return 0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel);
}

} // namespace

void paintStrokes(QImage& image, int radius)
{
    // The conversion lets every scan line be read as QRgb. The tables are built from the copy in
    // source, so filtered pixels written into image never feed back into later ones.
    image = image.convertToFormat(QImage::Format_RGB32);
    const QImage source = image;
    const AreaSums red(source, [](QRgb p) { return double(qRed(p)); });
    const AreaSums green(source, [](QRgb p) { return double(qGreen(p)); });
    const AreaSums blue(source, [](QRgb p) { return double(qBlue(p)); });
    const AreaSums light(source, luminance);
    // Variance is then the mean of squared luminance minus the square of the mean, both taken from
    // the tables.
    const AreaSums lightSquared(source, [](QRgb p) { return luminance(p) * luminance(p); });
    const int width = source.width();
    const int height = source.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double bestVariance = 1e300;
            QRgb best = line[x];
            // The four overlapping quadrants around the pixel; the calmest one gives the colour.
            for (const auto& [dx, dy] : {std::pair{-radius, -radius}, {0, -radius}, {-radius, 0}, {0, 0}}) {
                // Each quadrant is radius + 1 pixels on a side and includes the current pixel,
                // clamped at the borders. With radius 2 at x = 0 and dx = -2, the clamp gives x0 =
                // 0 and x1 = 1, a single column, so count is never zero.
                const int x0 = std::clamp(x + dx, 0, width - 1);
                const int y0 = std::clamp(y + dy, 0, height - 1);
                const int x1 = std::clamp(x + dx + radius + 1, 1, width);
                const int y1 = std::clamp(y + dy + radius + 1, 1, height);
                const double count = double((x1 - x0) * (y1 - y0));
                const double mean = light.sum(x0, y0, x1, y1) / count;
                const double variance = lightSquared.sum(x0, y0, x1, y1) / count - mean * mean;
                // Strict comparison keeps the earlier quadrant on a tie, in the order upper left,
                // upper right, lower left, lower right.
                if (variance < bestVariance) {
                    bestVariance = variance;
                    // Adding 0.5 before truncation rounds each channel mean to the nearest level.
                    best = qRgb(int(red.sum(x0, y0, x1, y1) / count + 0.5),
                                int(green.sum(x0, y0, x1, y1) / count + 0.5),
                                int(blue.sum(x0, y0, x1, y1) / count + 0.5));
                }
            }
            line[x] = best;
        }
    }
}

void addVignette(QImage& image, double strength)
{
    // Coordinates are scaled so the side midpoints lie at distance 1 from the centre and the
    // corners at about 1.41.
    const double cx = (image.width() - 1) / 2.0;
    const double cy = (image.height() - 1) / 2.0;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double dx = (x - cx) / cx;
            const double dy = (y - cy) / cy;
            // Pixels within 0.35 of the centre keep their colour. At strength 0.35, a side
            // midpoint keeps about 78% and a corner about 65%.
            const double keep = 1.0 - strength * smoothstep(0.35, 1.45, std::sqrt(dx * dx + dy * dy));
            line[x] =
                qRgb(int(qRed(line[x]) * keep), int(qGreen(line[x]) * keep), int(qBlue(line[x]) * keep));
        }
    }
}

void addGrain(QImage& image, int amplitude, std::uint32_t seed)
{
    Random random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Each pixel takes one draw, in row order, and the same offset goes to all three
            // channels, so the grain changes brightness, not hue. Amplitude 4 gives offsets from
            // -4 to 4.
            const int grain = random.integer(-amplitude, amplitude);
            line[x] =
                qRgb(std::clamp(qRed(line[x]) + grain, 0, 255), std::clamp(qGreen(line[x]) + grain, 0, 255),
                     std::clamp(qBlue(line[x]) + grain, 0, 255));
        }
    }
}

QFont liberationFont(const char* family, double pixelSize, QFont::Weight weight, bool italic)
{
    const QString name = QString::fromLatin1(family);
    // qFatal ends the program, so a missing family is never replaced by a fallback font.
    if (!QFontDatabase::families().contains(name)) {
        qFatal("Font family %s is not installed (Debian package fonts-liberation)", family);
    }
    QFont font(name);
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(weight);
    font.setItalic(italic);
    // Without hinting the glyph outlines are not snapped to the pixel grid.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    // t = 0 gives a and t = 1 gives b; channels 0 and 200 at t = 0.25 give 50.
    auto channel = [t](int from, int to) { return int(std::lround(from + (to - from) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

QColor withAlpha(const QColor& colour, int alpha)
{
    QColor result = colour;
    result.setAlpha(alpha);
    return result;
}

void fillVertical(QPainter& painter, const QRectF& area, const QGradientStops& stops)
{
    // Stop 0 sits on the top edge of area and stop 1 on its bottom edge.
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setStops(stops);
    painter.fillRect(area, gradient);
}

void useSprocketHoleBrush(QPainter& painter, double top, double height)
{
    // The gradient is placed in the painter's current coordinates, so it lines up only with holes
    // drawn from top down to top + height.
    QLinearGradient shade(0, top, 0, top + height);
    shade.setColorAt(0.0, QColor(200, 200, 200));
    shade.setColorAt(0.35, QColor(246, 246, 246));
    shade.setColorAt(1.0, QColor(232, 232, 232));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
}

void fillGlow(QPainter& painter, QPointF centre, double radius, const QColor& colour)
{
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0.0, colour);
    // The alpha falls to two fifths by 0.4 of the radius and to zero at the rim; alpha 140 becomes
    // 56.
    gradient.setColorAt(0.4, withAlpha(colour, colour.alpha() * 2 / 5));
    gradient.setColorAt(1.0, withAlpha(colour, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
}

double ridgeY(const Ridge& ridge, double x, std::uint32_t seed)
{
    // The second coordinate, 0.37 times the seed, picks a different row of noise for each seed; n
    // lies in [0, 1].
    double n = fractalNoise(x * ridge.frequency, 0.37 * seed, ridge.octaves, seed);
    if (ridge.sharp) {
        // Folding turns n = 0.5 into 1 and both ends into 0, so the outline gains sharp creases.
        // Since y grows downward, n = 1 places the ridge amplitude above baseY and n = 0 amplitude
        // below it.
        n = 1.0 - std::abs(2.0 * n - 1.0);
    }
    return ridge.baseY - ridge.amplitude * (2.0 * n - 1.0);
}

QPainterPath ridgePath(const Ridge& ridge, std::uint32_t seed)
{
    // Gives 200 segments and 201 points, the first at left and the last at right.
    constexpr int steps = 200;
    // The outline starts at the bottom left, follows the ridge and returns along bottom.
    QPainterPath path(QPointF(ridge.left, ridge.bottom));
    for (int i = 0; i <= steps; ++i) {
        const double x = ridge.left + (ridge.right - ridge.left) * i / steps;
        path.lineTo(x, ridgeY(ridge, x, seed));
    }
    path.lineTo(ridge.right, ridge.bottom);
    path.closeSubpath();
    return path;
}

void drawPerson(QPainter& painter, QPointF feet, double height, const QColor& clothes, const QColor& skin,
                bool robe)
{
    // All measures are fractions of the height. With h = 100, the head radius is 6.8, the
    // shoulders are 17.1 below the top and the waist is 50 below it.
    const double h = height;
    const double x = feet.x();
    const double top = feet.y() - h;
    const double headRadius = 0.068 * h;
    const double shoulderY = top + 2.0 * headRadius + 0.035 * h;
    const double waistY = top + 0.5 * h;

    QPainterPath body;
    body.moveTo(x - 0.115 * h, shoulderY + 0.02 * h);
    body.quadTo(x, shoulderY - 0.03 * h, x + 0.115 * h, shoulderY + 0.02 * h);
    // A robe flares to 0.28 h wide at the feet; otherwise two legs part below a crotch 0.12 h
    // under the waist.
    if (robe) {
        body.lineTo(x + 0.085 * h, waistY);
        body.lineTo(x + 0.14 * h, feet.y());
        body.lineTo(x - 0.14 * h, feet.y());
        body.lineTo(x - 0.085 * h, waistY);
    } else {
        body.lineTo(x + 0.085 * h, waistY + 0.03 * h);
        body.lineTo(x + 0.075 * h, feet.y());
        body.lineTo(x + 0.02 * h, feet.y());
        body.lineTo(x, waistY + 0.12 * h);
        body.lineTo(x - 0.02 * h, feet.y());
        body.lineTo(x - 0.075 * h, feet.y());
        body.lineTo(x - 0.085 * h, waistY + 0.03 * h);
    }
    body.closeSubpath();
    painter.fillPath(body, clothes);

    // Arms are thick, round-capped lines from the shoulders down to 0.56 h below the top.
    painter.setPen(QPen(clothes, 0.05 * h, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x - 0.1 * h, shoulderY + 0.04 * h), QPointF(x - 0.125 * h, top + 0.56 * h));
    painter.drawLine(QPointF(x + 0.1 * h, shoulderY + 0.04 * h), QPointF(x + 0.125 * h, top + 0.56 * h));

    painter.setPen(Qt::NoPen);
    painter.setBrush(skin);
    // The neck runs from inside the head down to the shoulder line; the head is drawn last so that
    // it covers the neck's upper end.
    painter.drawRect(
        QRectF(x - 0.022 * h, top + 1.6 * headRadius, 0.044 * h, shoulderY - top - 1.4 * headRadius));
    painter.drawEllipse(QPointF(x, top + headRadius), headRadius * 0.9, headRadius);
}

void drawOnlooker(QPainter& painter, QPointF base, double width, const QColor& fill, const QColor& rim)
{
    const double w = width;
    const QPointF headCentre(base.x(), base.y() - 0.62 * w);
    const double headRadius = 0.2 * w;

    // Two cubic curves rise from the base corners to a top point 0.4 w above base.x, forming the
    // shoulders.
    QPainterPath figure(QPointF(base.x() - 0.5 * w, base.y()));
    figure.cubicTo(base.x() - 0.5 * w, base.y() - 0.32 * w, base.x() - 0.3 * w, base.y() - 0.38 * w, base.x(),
                   base.y() - 0.4 * w);
    figure.cubicTo(base.x() + 0.3 * w, base.y() - 0.38 * w, base.x() + 0.5 * w, base.y() - 0.32 * w,
                   base.x() + 0.5 * w, base.y());
    figure.closeSubpath();
    figure.addEllipse(headCentre, headRadius * 0.92, headRadius);
    figure.addRect(QRectF(base.x() - 0.09 * w, headCentre.y(), 0.18 * w, 0.3 * w));
    // simplified merges the overlapping shoulders, head and neck into one outline, so the overlaps
    // fill instead of leaving holes under the path's default odd-even rule.
    painter.fillPath(figure.simplified(), fill);
    // Light from in front of the onlooker brushes the edge of the head.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rim, 0.035 * w, Qt::SolidLine, Qt::RoundCap));
    const QRectF head(headCentre.x() - headRadius * 0.92, headCentre.y() - headRadius, headRadius * 1.84,
                      headRadius * 2.0);
    // Qt measures arc angles in sixteenths of a degree, counterclockwise from three o'clock, so
    // this arc runs from 35 to 145 degrees over the top of the head.
    painter.drawArc(head, 35 * 16, 110 * 16);
}

void drawAcacia(QPainter& painter, QPointF base, double height, const QColor& colour)
{
    const double h = height;
    const QPointF fork(base.x() + 0.04 * h, base.y() - 0.55 * h);
    painter.setPen(QPen(colour, 0.06 * h, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(base, fork);
    painter.setPen(QPen(colour, 0.035 * h, Qt::SolidLine, Qt::RoundCap));
    for (const double spread : {-0.45, -0.2, 0.15, 0.42}) {
        painter.drawLine(fork, QPointF(fork.x() + spread * h, base.y() - 0.86 * h));
    }
    // The crown: a flat, ragged layer of foliage.
    Random random(static_cast<std::uint64_t>(base.x() * 131 + height * 17));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Ellipses far wider than they are tall, scattered around 0.9 h above the base, make the flat
    // crown.
    for (int i = 0; i < 26; ++i) {
        const double x = base.x() + random.uniform(-0.55, 0.55) * h;
        const double y = base.y() - 0.9 * h + random.uniform(-0.06, 0.05) * h;
        painter.drawEllipse(QPointF(x, y), random.uniform(0.08, 0.16) * h, random.uniform(0.035, 0.06) * h);
    }
}

void drawStars(QPainter& painter, const QRectF& area, int count, std::uint32_t seed)
{
    Random random(seed);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(random.uniform(area.left(), area.right()),
                         random.uniform(area.top(), area.bottom()));
        // Cubing pushes most stars toward dim: a draw of 0.5 gives 0.125, and only draws above
        // about 0.91 pass the 0.75 glow threshold.
        const double brightness = std::pow(random.uniform(0.0, 1.0), 3.0);
        // Each star uses four draws in a fixed order, so changing that order moves and recolours
        // every later star.
        const int tint = random.integer(0, 2);
        const QColor colour = tint == 0   ? QColor(255, 236, 210)
                              : tint == 1 ? QColor(215, 228, 255)
                                          : Qt::white;
        if (brightness > 0.75) {
            fillGlow(painter, at, 1.6, withAlpha(colour, 140));
        }
        // Alpha runs from 90 to 255 and the radius from 0.22 to 0.52 as brightness goes from 0 to
        // 1.
        painter.setBrush(withAlpha(colour, int(90 + 165 * brightness)));
        painter.drawEllipse(at, 0.22 + 0.3 * brightness, 0.22 + 0.3 * brightness);
    }
}

} // namespace art
