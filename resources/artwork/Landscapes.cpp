// Stills from the film without crowds: a desert road, a boat on a lake, a mountain sunrise, and the
// baobab of the About box.

#include "resources/artwork/Artwork.h"
#include "resources/artwork/Noise.h"
#include "resources/artwork/Painting.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace art {

namespace {

// Every still is laid out in these 160 by 120 units; the scene functions also hard-code 160 and
// 120, so changing this size alone would not resize the scenes.
const QSize stillSize(160, 120);

// A range whose crest catches the light: a lighter copy nudged upwards shows as a rim, and the peaks
// shade from `crest` down into the range's `body` colour.
void drawLitRange(QPainter& painter, const Ridge& ridge, std::uint32_t seed, const QColor& body,
                  const QColor& crest)
{
    // The crest colour is filled first with the outline lifted 0.6 units, then the range covers
    // all but that thin band along its top edge.
    const QPainterPath range = ridgePath(ridge, seed);
    painter.fillPath(range.translated(0, -0.6), crest);
    // The shade runs from the highest peaks, baseY minus amplitude, to 0.3 amplitude below baseY,
    // starting 60% of the way from body to crest.
    QLinearGradient shade(0, ridge.baseY - ridge.amplitude, 0, ridge.baseY + 0.3 * ridge.amplitude);
    shade.setColorAt(0.0, mix(body, crest, 0.6));
    shade.setColorAt(1.0, body);
    painter.fillPath(range, shade);
}

// Two quadratic arcs meet at `at`, the wing tips `span` to either side and 0.3 span above it; with
// span 2.2 the tips sit 0.66 up and the pen is about 0.4 wide.
void drawBird(QPainter& painter, QPointF at, double span, const QColor& colour)
{
    QPainterPath wings(QPointF(at.x() - span, at.y() - 0.3 * span));
    wings.quadTo(at.x() - 0.4 * span, at.y() - 0.5 * span, at.x(), at.y());
    wings.quadTo(at.x() + 0.4 * span, at.y() - 0.5 * span, at.x() + span, at.y() - 0.3 * span);
    painter.setPen(QPen(colour, 0.18 * span, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wings);
}

// --- Desert road ---------------------------------------------------------------------------------------

constexpr double desertHorizon = 58.0;
const QPointF vanishingPoint(84.0, desertHorizon + 0.5);

// Screen height of a point on the ground at `distance` (1 = the bottom edge of the frame).
double groundY(double distance)
{
    // Perspective by inverse distance: distance 1 gives 120, 2 gives 58 + 62 / 2 = 89, and large
    // distances approach the horizon at 58; distance must not be zero.
    return desertHorizon + (stillSize.height() - desertHorizon) / distance;
}

// Screen x of a point `offset` across the road (road half-width 1 = its edge) at height `y`.
double roadX(double offset, double y)
{
    // depth is 0 on the horizon and 1 on the bottom edge, so all offsets meet at x 84 there; at
    // the bottom, offset 1 gives 84 + 55 = 139 and offset -1 gives 84 - 61 = 23, the -3 shifting
    // the road left.
    const double depth = (y - desertHorizon) / (stillSize.height() - desertHorizon);
    return vanishingPoint.x() + (offset * 58.0 - 3.0) * depth;
}

void drawDesertGround(QPainter& painter)
{
    // The sky runs one unit below the horizon, so the ground, filled later from the horizon down,
    // overlaps it without a gap.
    fillVertical(painter, QRectF(0, 0, 160, desertHorizon + 1),
                 {{0.0, QColor(34, 86, 164)}, {0.55, QColor(92, 150, 206)}, {1.0, QColor(220, 226, 222)}});
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 46));
    painter.drawEllipse(QPointF(40, 18), 30, 3);
    painter.drawEllipse(QPointF(62, 14), 18, 2);
    painter.drawEllipse(QPointF(126, 24), 24, 2.4);

    // The two mesas' bases at y 59 lie under the ground fill painted next.
    painter.setBrush(QColor(176, 156, 170));
    painter.drawPolygon(QPolygonF({{4, 59}, {11, 50.5}, {30, 49.5}, {37, 59}}));
    painter.setBrush(QColor(188, 168, 176));
    painter.drawPolygon(QPolygonF({{104, 59}, {110, 47.5}, {122, 46.5}, {126, 52}, {139, 52}, {146, 59}}));

    fillVertical(painter, QRectF(0, desertHorizon, 160, 120 - desertHorizon),
                 {{0.0, QColor(228, 192, 138)}, {0.35, QColor(214, 160, 102)}, {1.0, QColor(170, 108, 66)}});
    // Dune shadows and lit crests, wider towards the viewer.
    for (int i = 0; i < 6; ++i) {
        // Dune bases step 10 units from 64 to 114; each outline is filled with a faint shadow and
        // then, shifted down by 1.0 to 3.0 units, with a faint light tone.
        const double base = 64.0 + i * 10.0;
        const Ridge dune{-10, 170, base, 2.0 + i, 0.035, 121, false};
        const QPainterPath path = ridgePath(dune, 50u + static_cast<std::uint32_t>(i));
        painter.fillPath(path, QColor(150, 92, 56, 38));
        painter.fillPath(path.translated(0, 1.0 + 0.4 * i), QColor(240, 206, 150, 30));
    }
    Random random(7);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        const double y = random.uniform(desertHorizon + 2, 119);
        // Scrub grows over the 62 units of ground below the horizon: at y 119 the scale is about
        // 0.98 and the bush about 2.8 by 1.3.
        const double scale = (y - desertHorizon) / 62.0;
        painter.setBrush(QColor(104, 96, 56, 170));
        painter.drawEllipse(QPointF(random.uniform(0, 160), y), 0.6 + 2.2 * scale, 0.35 + 1.0 * scale);
    }
}

void drawRoad(QPainter& painter)
{
    // The shoulder is the same triangle as the asphalt but 1.35 road half-widths wide at the
    // bottom edge, so a band of sand shows on each side.
    const QPolygonF shoulder({vanishingPoint, {roadX(1.35, 120), 120}, {roadX(-1.35, 120), 120}});
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 160, 118));
    painter.drawPolygon(shoulder);
    QLinearGradient asphalt(0, desertHorizon, 0, 120);
    asphalt.setColorAt(0.0, QColor(150, 140, 136));
    asphalt.setColorAt(1.0, QColor(78, 72, 72));
    painter.setBrush(asphalt);
    painter.drawPolygon(QPolygonF({vanishingPoint, {roadX(1.0, 120), 120}, {roadX(-1.0, 120), 120}}));
    painter.setBrush(QColor(236, 206, 120));
    // Centre dashes at distances 1, 1.35, 1.82 and on while under 30, twelve in all; each runs
    // from distance times 1.18 to distance, which leaves the gaps, so the first spans y 110.5 to
    // 120.
    for (double distance = 1.0; distance < 30.0; distance *= 1.35) {
        const double y0 = groundY(distance * 1.18);
        const double y1 = groundY(distance);
        const double w0 = 0.025 * (y0 - desertHorizon);
        const double w1 = 0.025 * (y1 - desertHorizon);
        painter.drawPolygon(QPolygonF({{roadX(0, y0) - w0, y0},
                                       {roadX(0, y0) + w0, y0},
                                       {roadX(0, y1) + w1, y1},
                                       {roadX(0, y1) - w1, y1}}));
    }
}

void drawTelegraphLine(QPainter& painter)
{
    const QColor wood(66, 52, 44);
    QPointF previousTop;
    // Poles at distances 8, 5, 3.13, 1.95 and 1.22, far to near, stopping before 0.76; offset 1.9
    // puts them beyond the right shoulder, and each is 0.75 of its depth below the horizon tall,
    // plus one.
    for (double distance = 8.0; distance > 0.9; distance /= 1.6) {
        const double y = groundY(distance);
        const double x = roadX(1.9, y);
        const double height = 0.75 * (y - desertHorizon) + 1.0;
        const QPointF top(x, y - height);
        painter.setPen(QPen(wood, 0.05 * height + 0.2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(x, y), top);
        painter.drawLine(QPointF(x - 0.14 * height, top.y() + 0.08 * height),
                         QPointF(x + 0.14 * height, top.y() + 0.08 * height));
        // previousTop starts as the null point, so the farthest pole gets no wire.
        if (!previousTop.isNull()) {
            QPainterPath wire(previousTop);
            // The control point sits 0.06 height below the midpoint, so the wire sags 0.03 height
            // at its middle.
            wire.quadTo((previousTop + top) / 2 + QPointF(0, 0.06 * height), top);
            painter.setPen(QPen(QColor(60, 50, 46, 120), 0.25));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(wire);
        }
        // The next wire leaves from this pole's crossarm, 0.08 height below its top.
        previousTop = top + QPointF(0, 0.08 * height);
    }
}

void drawTruckInDust(QPainter& painter)
{
    // The truck sits far off at distance 9, y about 64.9, left of the road's centre.
    const double y = groundY(9.0);
    const double x = roadX(-0.35, y);
    Random random(21);
    painter.setPen(Qt::NoPen);
    // Fourteen puffs trail right and upwards as t goes from 0 to 1, growing and fading from alpha
    // 90 to 20; they come before the truck so it stands in front.
    for (int i = 0; i < 14; ++i) {
        const double t = i / 13.0;
        painter.setBrush(QColor(226, 196, 150, int(70 * (1 - t) + 20)));
        painter.drawEllipse(QPointF(x + 3 + 9 * t + random.uniform(-1, 1), y - 2.5 - 2.5 * t), 2.5 + 4 * t,
                            1.6 + 2.2 * t);
    }
    painter.setBrush(QColor(232, 226, 210));
    painter.drawRect(QRectF(x - 1.8, y - 3.8, 3.6, 2.6));
    painter.setBrush(QColor(182, 52, 38));
    painter.drawRect(QRectF(x - 1.5, y - 1.6, 3.0, 1.4));
    painter.setBrush(QColor(40, 36, 36));
    painter.drawRect(QRectF(x - 1.8, y - 0.3, 3.6, 0.6));
}

// --- Boat on a lake ------------------------------------------------------------------------------------

constexpr double lakeHorizon = 60.0;

QPainterPath boatHull()
{
    // A closed hull: the gunwale runs from the bow at (40, 81.5) along y 84.6 to the stern, and
    // the keel returns along y 87.6.
    QPainterPath hull(QPointF(40, 81.5));
    hull.quadTo(44, 84, 52, 84.6);
    hull.lineTo(76, 84.6);
    hull.quadTo(83, 84, 86, 81.2);
    hull.quadTo(80, 87.4, 70, 87.6);
    hull.lineTo(54, 87.6);
    hull.quadTo(44, 87.2, 40, 81.5);
    return hull;
}

void drawBoat(QPainter& painter, const QColor& colour)
{
    painter.fillPath(boatHull(), colour);
    drawPerson(painter, QPointF(68, 85), 17, colour, colour, false);
    drawOnlooker(painter, QPointF(50, 85), 6, colour, colour);
    painter.setPen(QPen(colour, 0.7, Qt::SolidLine, Qt::RoundCap));
    // The pole ends at (83, 99), where drawLakeScene draws a small ripple ring.
    painter.drawLine(QPointF(62, 68), QPointF(83, 99));
}

void drawReeds(QPainter& painter, double left, double right, std::uint32_t seed)
{
    // Each stalk takes its random numbers in a fixed order, the seed-head test included, so adding
    // or reordering a draw changes every later reed.
    Random random(seed);
    for (int i = 0; i < 34; ++i) {
        const double x = random.uniform(left, right);
        const double top = random.uniform(88, 106);
        const double lean = random.uniform(-5, 5);
        // Stalks are rooted at y 121, below the frame, so no base shows.
        QPainterPath stalk(QPointF(x, 121));
        stalk.quadTo(x, (top + 121) / 2, x + lean, top);
        painter.setPen(QPen(QColor(34, 44, 34), random.uniform(0.45, 0.9), Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(stalk);
        if (random.uniform(0, 1) < 0.3) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(52, 40, 30));
            painter.drawEllipse(QPointF(x + lean, top - 1.5), 0.7, 2.2);
        }
    }
}

void drawLakeScene(QPainter& painter)
{
    fillVertical(painter, QRectF(0, 0, 160, lakeHorizon),
                 {{0.0, QColor(140, 162, 196)}, {0.65, QColor(224, 204, 198)}, {1.0, QColor(246, 224, 202)}});
    fillGlow(painter, QPointF(112, 44), 40, QColor(255, 238, 204, 190));
    painter.setBrush(QColor(255, 248, 230));
    painter.drawEllipse(QPointF(112, 44), 5, 5);

    const Ridge far{-5, 165, 52, 6, 0.03, lakeHorizon + 0.5, false};
    const Ridge near{-5, 165, 57, 4, 0.045, lakeHorizon + 0.5, false};
    // The hills are kept as paths because their mirror images are painted into the water below.
    const QPainterPath farHills = ridgePath(far, 3);
    const QPainterPath nearHills = ridgePath(near, 4);
    painter.fillPath(farHills, QColor(156, 164, 184));
    // This haze over the far hills' foot is painted before the near hills, so only the far range
    // looks hazier.
    fillVertical(painter, QRectF(0, 50, 160, 10),
                 {{0.0, QColor(255, 240, 230, 0)}, {1.0, QColor(255, 240, 230, 120)}});
    painter.fillPath(nearHills, QColor(112, 124, 146));
    // The shore spans only x -5 to 62, a dark strip on the left.
    const Ridge shore{-5, 62, 58.5, 2.5, 0.15, lakeHorizon + 0.5, false};
    painter.fillPath(ridgePath(shore, 9), QColor(62, 76, 78));

    // The water mirrors the sky and the hills, broken up by ripples.
    fillVertical(painter, QRectF(0, lakeHorizon, 160, 60),
                 {{0.0, QColor(226, 206, 200)}, {0.4, QColor(166, 176, 190)}, {1.0, QColor(84, 104, 126)}});
    // Translating and then scaling maps y to 120 - y, mirroring about the horizon at 60.
    QTransform mirror;
    mirror.translate(0, 2 * lakeHorizon);
    mirror.scale(1, -1);
    painter.fillPath(mirror.map(farHills), QColor(156, 164, 184, 80));
    painter.fillPath(mirror.map(nearHills), QColor(112, 124, 146, 110));

    Random random(12);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 22; ++i) {
        // Sun glitter: 22 streaks under the sun's x of 112, from y 62 down in steps of 1.6,
        // widening with depth and fading from alpha 220 to 73.
        const double y = lakeHorizon + 2 + i * 1.6 + random.uniform(0, 1);
        const double width = random.uniform(1.5, 5) * (1 + (y - lakeHorizon) / 20);
        painter.setBrush(QColor(255, 244, 224, int(220 - 7 * i)));
        painter.drawEllipse(QPointF(112 + random.uniform(-3, 3), y), width, 0.35 + (y - lakeHorizon) / 90);
    }
    // These ripples continue the glitter's random sequence, so changing that loop moves them too.
    for (int i = 0; i < 90; ++i) {
        const double y = random.uniform(lakeHorizon + 1, 120);
        const double depth = (y - lakeHorizon) / 60;
        const bool light = random.uniform(0, 1) < 0.5;
        painter.setBrush(light ? QColor(240, 232, 226, 70) : QColor(60, 80, 104, 60));
        painter.drawEllipse(QPointF(random.uniform(0, 160), y), 2 + 12 * depth * random.uniform(0.5, 1.2),
                            0.2 + 0.5 * depth);
    }

    painter.save();
    painter.setOpacity(0.4);
    // Composed with the current transform this maps y to 173 - y, flipping the boat about y 86.5
    // near its waterline; save and restore keep the opacity and flip off the real boat.
    painter.setTransform(QTransform(1, 0, 0, -1, 0, 2 * 86.5), true);
    drawBoat(painter, QColor(40, 46, 56));
    painter.restore();
    drawBoat(painter, QColor(40, 32, 30));
    painter.setPen(QPen(QColor(245, 236, 226, 120), 0.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(63, 88.5), 30, 2.2);
    painter.drawEllipse(QPointF(83, 99), 3, 0.7);

    drawReeds(painter, -2, 20, 5);
    drawReeds(painter, 138, 162, 6);
    drawBird(painter, QPointF(36, 30), 2.2, QColor(70, 70, 80));
    drawBird(painter, QPointF(44, 26), 1.8, QColor(70, 70, 80));
}

// --- Mountain sunrise ----------------------------------------------------------------------------------

void drawSunriseScene(QPainter& painter)
{
    fillVertical(painter, QRectF(0, 0, 160, 80),
                 {{0.0, QColor(34, 40, 96)},
                  {0.3, QColor(112, 88, 150)},
                  {0.6, QColor(236, 142, 108)},
                  {0.85, QColor(255, 206, 136)},
                  {1.0, QColor(255, 226, 170)}});
    const QPointF sun(98, 57);
    painter.setPen(Qt::NoPen);
    // Nine faint rays from -170 to -10 degrees in steps of 20; with y pointing down they all fan
    // upwards, each a wedge 0.06 rad wide and 120 long, past the frame.
    for (int i = 0; i < 9; ++i) {
        const double angle = (-170 + i * 20) * std::numbers::pi / 180.0;
        const QPointF a = sun + QPointF(std::cos(angle - 0.03), std::sin(angle - 0.03)) * 120;
        const QPointF b = sun + QPointF(std::cos(angle + 0.03), std::sin(angle + 0.03)) * 120;
        painter.setBrush(QColor(255, 232, 190, 22));
        painter.drawPolygon(QPolygonF({sun, a, b}));
    }
    fillGlow(painter, sun, 60, QColor(255, 222, 160, 210));
    painter.setBrush(QColor(255, 248, 222));
    painter.drawEllipse(sun, 7, 7);
    painter.setBrush(QColor(255, 196, 170, 90));
    painter.drawEllipse(QPointF(38, 30), 28, 2.2);
    painter.drawEllipse(QPointF(128, 22), 22, 1.8);
    painter.drawEllipse(QPointF(60, 40), 20, 1.5);

    // Four ranges from far to near at bases 56, 72, 88 and 102, each darker; the haze after each
    // covers its foot before the next range, so farther slopes fade into mist.
    drawLitRange(painter, {-5, 165, 56, 17, 0.022, 121, true, 4}, 31, QColor(176, 128, 150),
                 QColor(255, 226, 214));
    fillVertical(painter, QRectF(0, 56, 160, 16),
                 {{0.0, QColor(255, 214, 180, 0)}, {1.0, QColor(255, 214, 180, 120)}});
    drawLitRange(painter, {-5, 165, 72, 13, 0.03, 121, true, 4}, 32, QColor(128, 90, 126),
                 QColor(236, 168, 150));
    fillVertical(painter, QRectF(0, 72, 160, 14),
                 {{0.0, QColor(255, 200, 170, 0)}, {1.0, QColor(255, 200, 170, 90)}});
    drawLitRange(painter, {-5, 165, 88, 10, 0.035, 121, true, 4}, 33, QColor(80, 58, 92),
                 QColor(176, 112, 116));
    fillVertical(painter, QRectF(0, 90, 160, 10),
                 {{0.0, QColor(240, 180, 170, 0)}, {1.0, QColor(240, 180, 170, 50)}});
    drawLitRange(painter, {-5, 165, 102, 7, 0.04, 121, false, 4}, 34, QColor(44, 34, 58),
                 QColor(110, 74, 86));

    // Firs along the nearest slope.
    Random random(35);
    painter.setPen(Qt::NoPen);
    // This brush colours the fir triangles; fillPath below takes its own colour.
    painter.setBrush(QColor(20, 18, 30));
    const Ridge slope{-5, 165, 112, 5, 0.05, 121, false, 3};
    painter.fillPath(ridgePath(slope, 36), QColor(20, 18, 30));
    for (int i = 0; i < 44; ++i) {
        const double x = random.uniform(-2, 162);
        // ridgeY gets the same ridge and seed 36 as the filled slope, so the firs follow its
        // outline; the 1.5 sinks each base below it.
        const double base = ridgeY(slope, x, 36) + 1.5;
        const double height = random.uniform(5, 11);
        painter.drawPolygon(
            QPolygonF({{x, base - height}, {x + 0.22 * height, base}, {x - 0.22 * height, base}}));
    }
    drawBird(painter, QPointF(70, 36), 2.0, QColor(60, 40, 60));
    drawBird(painter, QPointF(77, 33), 1.6, QColor(60, 40, 60));
}

// --- Baobab at evening ---------------------------------------------------------------------------------

// A limb that tapers from `fromWidth` to `toWidth`, with rounded ends.
void drawLimb(QPainter& painter, QPointF from, QPointF to, double fromWidth, double toWidth,
              const QColor& colour)
{
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    // across is the limb's unit normal, so from and to must differ; the quad narrows from
    // fromWidth to toWidth and only the far end gets a round cap.
    const QPointF across(-along.y() / length, along.x() / length);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({from + across * fromWidth / 2, to + across * toWidth / 2,
                                   to - across * toWidth / 2, from - across * fromWidth / 2}));
    painter.drawEllipse(to, toWidth / 2, toWidth / 2);
}

void drawBranch(QPainter& painter, QPointF from, double angle, double length, double width, int depth,
                Random& random)
{
    const QColor bark(58, 42, 36);
    // Angles are radians counter-clockwise from the right; the sine is negated because screen y
    // grows downwards.
    const QPointF to = from + QPointF(std::cos(angle), -std::sin(angle)) * length;
    drawLimb(painter, from, to, width, width * 0.6, bark);
    if (depth == 0) {
        return;
    }
    // With depth 2 a call draws at most 1 + 3 + 9 = 13 limbs, each level half as wide and 45 to
    // 65% as long.
    const int twigs = random.integer(2, 3);
    for (int i = 0; i < twigs; ++i) {
        // Twigs spread evenly from -0.6 to 0.6 rad plus jitter: two turn -0.6 and 0.6, three turn
        // -0.6, 0 and 0.6; the division relies on integer(2, 3) never giving fewer than two.
        const double turn = -0.6 + 1.2 * i / (twigs - 1) + random.uniform(-0.2, 0.2);
        drawBranch(painter, to, angle + turn, length * random.uniform(0.45, 0.65), width * 0.5, depth - 1,
                   random);
    }
}

// A baobab: a swollen trunk under a crown of short, thick, twisting branches.
void drawBaobab(QPainter& painter, QPointF base)
{
    const QColor bark(58, 42, 36);
    // The trunk is 31 units wide at the ground, narrows to 20 at 37 up, and is domed by a control
    // point 39 up.
    QPainterPath trunk(QPointF(base.x() - 15, base.y()));
    trunk.cubicTo(base.x() - 17, base.y() - 14, base.x() - 14, base.y() - 28, base.x() - 10, base.y() - 37);
    trunk.quadTo(base.x(), base.y() - 39, base.x() + 10, base.y() - 37);
    trunk.cubicTo(base.x() + 14, base.y() - 28, base.x() + 18, base.y() - 14, base.x() + 16, base.y());
    trunk.closeSubpath();
    // The sun is to the left: the bark is lit on that side.
    QLinearGradient shade(base.x() - 18, 0, base.x() + 18, 0);
    shade.setColorAt(0.0, mix(bark, QColor(240, 180, 120), 0.6));
    shade.setColorAt(0.5, bark);
    shade.setColorAt(1.0, mix(bark, Qt::black, 0.3));
    painter.fillPath(trunk, shade);
    Random random(8);
    const QPointF crown(base.x(), base.y() - 35);
    // Starts lie on a flat ellipse 9 wide and 2 high round the crown point; all angles are between
    // 0 and pi, so none starts below it.
    for (const double angle : {0.15, 0.6, 1.05, 1.45, 1.85, 2.35, 2.95}) {
        const QPointF start = crown + QPointF(9 * std::cos(angle), -2 * std::sin(angle));
        // The one generator runs through every recursive call, so the draw order fixes the crown's
        // shape.
        drawBranch(painter, start, angle + random.uniform(-0.1, 0.1), random.uniform(8, 12), 4.2, 2, random);
    }
}

void drawBaobabScene(QPainter& painter)
{
    constexpr double horizon = 88.0;
    // Late afternoon: a high, hazy sky turning gold towards a sun still well above the plain.
    fillVertical(painter, QRectF(0, 0, 160, horizon),
                 {{0.0, QColor(92, 140, 190)},
                  {0.45, QColor(190, 190, 170)},
                  {0.8, QColor(246, 206, 128)},
                  {1.0, QColor(252, 224, 150)}});
    fillGlow(painter, QPointF(40, 66), 56, QColor(255, 236, 170, 230));
    painter.setBrush(QColor(255, 250, 226));
    painter.drawEllipse(QPointF(40, 66), 6.5, 6.5);
    painter.setBrush(QColor(255, 255, 240, 90));
    painter.drawEllipse(QPointF(96, 30), 34, 2.4);
    painter.drawEllipse(QPointF(134, 22), 24, 1.8);
    painter.setBrush(QColor(255, 220, 170, 90));
    painter.drawEllipse(QPointF(70, 48), 26, 1.6);

    const Ridge plain{-5, 165, horizon - 1, 1.5, 0.05, 121, false};
    painter.fillPath(ridgePath(plain, 14), QColor(150, 120, 90));
    drawAcacia(painter, QPointF(14, horizon - 0.5), 9, QColor(96, 80, 64));
    drawAcacia(painter, QPointF(78, horizon - 0.5), 7, QColor(104, 86, 68));
    fillVertical(painter, QRectF(0, horizon + 2, 160, 30),
                 {{0.0, QColor(176, 138, 84)}, {0.5, QColor(132, 96, 56)}, {1.0, QColor(70, 50, 34)}});

    Random random(15);
    // Blades grow nearer the viewer: size is 1 at the horizon and 5 at y 120.
    for (int i = 0; i < 160; ++i) {
        const double x = random.uniform(-2, 162);
        const double y = random.uniform(horizon + 3, 122);
        const double size = 1 + 4 * (y - horizon) / 32;
        painter.setPen(
            QPen(QColor(int(190 + random.uniform(0, 50)), int(150 + random.uniform(0, 40)), 80, 170), 0.35));
        painter.drawLine(QPointF(x, y), QPointF(x + random.uniform(-0.3, 0.3) * size, y - size));
    }
    // The baobab is drawn after the grass, its base 8 below the horizon.
    drawBaobab(painter, QPointF(112, horizon + 8));
    const QColor figure(48, 32, 28);
    drawPerson(painter, QPointF(62, horizon + 14), 20, figure, figure, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(figure);
    // A flat ellipse 20.6 above the first figure's base point, in the figures' colour.
    painter.drawEllipse(QPointF(62, horizon + 14 - 20.6), 2.6, 1.4);
    drawPerson(painter, QPointF(71, horizon + 14.5), 14, figure, figure, false);
}

} // namespace

QImage drawDesertRoad()
{
    // Layers go in order: ground, the road over it, poles over the road, then the truck and its
    // dust.
    return finishStill(paintLarge(stillSize, 3, Qt::black,
                                  [](QPainter& painter) {
                                      drawDesertGround(painter);
                                      drawRoad(painter);
                                      drawTelegraphLine(painter);
                                      drawTruckInDust(painter);
                                  }),
                       stillSize, 3);
}

QImage drawBoatOnLake()
{
    // Every still passes size and factor 3 alike; only finishStill's last argument differs between
    // them.
    return finishStill(paintLarge(stillSize, 3, Qt::black, drawLakeScene), stillSize, 4);
}

QImage drawMountainSunrise()
{
    return finishStill(paintLarge(stillSize, 3, Qt::black, drawSunriseScene), stillSize, 6);
}

QImage drawBaobabEvening()
{
    return finishStill(paintLarge(stillSize, 3, Qt::black, drawBaobabScene), stillSize, 8);
}

} // namespace art
