// Stills from the film with people: a village at dusk, a crowd before an open-air screen, a market and a
// night camp; and the photograph of an open-air screening for the control panel.

#include "resources/artwork/Artwork.h"
#include "resources/artwork/Noise.h"
#include "resources/artwork/Painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace art {

namespace {

// A row of people standing at the back, seen as silhouettes against the screen.
void drawStandingRow(QPainter& painter, double left, double right, double feetY, double height,
                     const QColor& colour, std::uint32_t seed)
{
    // Each step to the next figure is 0.18 to 0.34 of `height`, so for height 15 the figures stand
    // 2.7 to 5.1 units apart and overlap at the shoulders.
    Random random(seed);
    for (double x = left; x < right; x += random.uniform(0.18, 0.34) * height) {
        // Leave a gap now and then, so that the row reads as people rather than a fence.
        if (random.uniform(0, 1) < 0.18) {
            // The skip adds 0.3·height on top of the normal step, which is 4.5 units for height
            // 15, and it happens on about 18% of the steps.
            x += 0.3 * height;
        }
        // The feet move up or down by up to one unit, and the size varies from 0.7 to 1.05 of
        // `height`. The same colour is passed for both colour arguments, so each figure is one
        // flat shape. The last flag, which the market scene passes as the robe, is set for about
        // 40% of the figures.
        drawPerson(painter, QPointF(x, feetY + random.uniform(-1.0, 1.0)), height * random.uniform(0.7, 1.05),
                   colour, colour, random.uniform(0, 1) < 0.4);
    }
}

// Onlookers seen from behind in rows, from small far rows at the top of `area` to large near ones below its
// bottom. Rows are as far apart as perspective puts them, so each overlaps the shoulders of the one behind,
// and each is a little darker than the one behind: that keeps a crowd at night readable.
struct Audience {
    // The top edge is where the first, smallest row stands. Rows keep being added past the bottom
    // edge while a figure there can still reach into the area.
    QRectF area;
    // The width of an onlooker in the first row.
    double farWidth;
    // The row width at which the fill has fully reached `nearFill`. Wider rows further down keep
    // that colour.
    double nearWidth;
    QColor farFill;
    QColor nearFill;
    // The colour mixed into each onlooker's edge. Its share falls from 0.55 in the far rows to
    // 0.22 once `nearFill` is reached.
    QColor rim;
};

// Rows go from far to near, so each nearer row is painted over the one behind it.
void drawAudience(QPainter& painter, const Audience& audience, std::uint32_t seed)
{
    Random random(seed);
    double width = audience.farWidth;
    // Each row moves down by 0.42 of its width, and then the width grows by a fifth. In the crowd
    // scene (top 74, farWidth 6) the rows stand at y 74 with width 6, y 76.5 with width 7.2, and y
    // 79.5 with width 8.64. The gaps widen as the figures grow. The loop stops once y passes the
    // bottom plus the current width.
    for (double y = audience.area.top(); y < audience.area.bottom() + width;
         y += 0.42 * width, width *= 1.2) {
        // This is how far the row's width has grown from farWidth toward nearWidth, capped at 1.
        // The width never drops below farWidth, so t starts at 0. With farWidth 6 and nearWidth
        // 30, a row 18 wide gets t = 0.5.
        const double t =
            std::min(1.0, (width - audience.farWidth) / (audience.nearWidth - audience.farWidth));
        const QColor fill = mix(audience.farFill, audience.nearFill, t);
        // The rim is mixed from the row's own fill, so far rows take more of the rim colour and
        // near rows stay darker.
        const QColor rim = mix(fill, audience.rim, 0.55 * (1.0 - 0.6 * t));
        // Each row starts up to one width left of the area, so rows do not line up at the left
        // edge. Each row runs one width past the right edge. A step of 0.6 to 0.8 of a width makes
        // neighbours overlap.
        for (double x = audience.area.left() - random.uniform(0, width); x < audience.area.right() + width;
             x += width * random.uniform(0.6, 0.8)) {
            // Each figure is raised by up to a quarter width and sized 0.85 to 1.1 of the row
            // width. This breaks the straight line of a row.
            drawOnlooker(painter, QPointF(x, y - random.uniform(0, 0.25) * width),
                         width * random.uniform(0.85, 1.1), fill, rim);
        }
    }
}

// What the projector puts on the screen: a sunlit frame from the film, slightly washed out.
void drawFilmFrame(QPainter& painter, const QRectF& screen)
{
    // The save is paired with the restore at the end, which removes the clip again. The clip keeps
    // the hills and figures from spilling past the screen's edges.
    painter.save();
    painter.setClipRect(screen);
    fillVertical(painter, screen, {{0.0, QColor(250, 232, 190)}, {1.0, QColor(255, 246, 222)}});
    const QPointF sun(screen.left() + 0.7 * screen.width(), screen.top() + 0.32 * screen.height());
    // The sun's glow has a radius of 0.35 of the screen height. The clip cuts it off at the screen
    // border.
    fillGlow(painter, sun, 0.35 * screen.height(), QColor(255, 200, 120, 200));
    // The hills start and end two units beyond the screen sides and reach one unit below its
    // bottom, so the fill leaves no gap at the clipped edges. Amplitude and frequency scale with
    // the screen, giving the same picture on the small and large screens.
    const Ridge hills{screen.left() - 2,
                      screen.right() + 2,
                      screen.top() + 0.66 * screen.height(),
                      0.08 * screen.height(),
                      2.0 / screen.width(),
                      screen.bottom() + 1,
                      false,
                      3};
    painter.fillPath(ridgePath(hills, 61), QColor(150, 168, 110));
    // A nearer, darker band of hills. It sits 0.14 of the screen height lower and has 1.5 times
    // the frequency.
    painter.fillPath(ridgePath({hills.left, hills.right, hills.baseY + 0.14 * screen.height(),
                                hills.amplitude, hills.frequency * 1.5, hills.bottom, false, 3},
                               62),
                     QColor(112, 138, 86));
    // The figures' size follows the screen. For the 40-high screen of the crowd scene h is 16.8,
    // and the second figure is 11.76.
    const double h = 0.42 * screen.height();
    drawPerson(painter,
               QPointF(screen.left() + 0.32 * screen.width(), screen.bottom() - 0.08 * screen.height()), h,
               QColor(190, 70, 50), QColor(110, 70, 50), true);
    drawPerson(painter,
               QPointF(screen.left() + 0.44 * screen.width(), screen.bottom() - 0.06 * screen.height()),
               h * 0.7, QColor(60, 110, 170), QColor(110, 70, 50), false);
    // A translucent near-white layer over everything already painted inside the clip. It lightens
    // the whole frame evenly.
    painter.fillRect(screen, QColor(255, 255, 245, 70));
    painter.restore();
}

// A projector's beam from `lens` to `screen`, fading as it goes, with dust in it.
void drawBeam(QPainter& painter, QPointF lens, const QRectF& screen, int alpha, std::uint32_t seed)
{
    // The gradient runs from the lens to the screen centre. Its alpha falls to a fifth, for
    // example from 40 to 8.
    QLinearGradient fade(lens, screen.center());
    fade.setColorAt(0.0, QColor(255, 250, 225, alpha));
    fade.setColorAt(1.0, QColor(255, 250, 225, alpha / 5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fade);
    // The polygon joins the lens to all four screen corners, so the cone covers the screen as well
    // as the space before it.
    painter.drawPolygon(
        QPolygonF({lens, screen.topLeft(), screen.topRight(), screen.bottomRight(), screen.bottomLeft()}));
    Random random(seed);
    // The dust motes are twice as opaque as the start of the beam: 80 when alpha is 40.
    painter.setBrush(QColor(255, 250, 230, alpha * 2));
    for (int i = 0; i < 30; ++i) {
        // Each mote lies between 10% and 90% of the way from the lens to a random point on the
        // screen. This keeps motes off the lens and off the screen itself.
        const double t = random.uniform(0.1, 0.9);
        const QPointF target(random.uniform(screen.left(), screen.right()),
                             random.uniform(screen.top(), screen.bottom()));
        painter.drawEllipse(lens + (target - lens) * t, 0.25, 0.25);
    }
}

// --- Village at dusk -----------------------------------------------------------------------------------

void drawHut(QPainter& painter, QPointF base, double width, bool lit)
{
    const double w = width;
    const double x = base.x();
    const double y = base.y();
    // The wall is half as high as it is wide. Its bottom edge bulges 0.07·w below `base`, so the
    // hut looks round rather than flat.
    QPainterPath wall(QPointF(x - w / 2, y - 0.5 * w));
    wall.lineTo(x - w / 2, y);
    wall.quadTo(x, y + 0.07 * w, x + w / 2, y);
    wall.lineTo(x + w / 2, y - 0.5 * w);
    wall.closeSubpath();
    painter.fillPath(wall, QColor(48, 28, 36));
    if (lit) {
        // The glow and the door are painted before the roof, so the roof covers whatever of them
        // reaches above the wall.
        fillGlow(painter, QPointF(x - 0.05 * w, y - 0.14 * w), 0.5 * w, QColor(255, 150, 60, 110));
        painter.setBrush(QColor(255, 178, 90));
        // The door is 0.2·w wide and 0.36·w high. It starts at 0.15·w left of centre, which sets
        // it slightly left.
        painter.drawRoundedRect(QRectF(x - 0.15 * w, y - 0.36 * w, 0.2 * w, 0.36 * w), 0.08 * w, 0.08 * w);
    }
    // The eaves reach 0.68·w to each side of centre. The peak is 1.12·w above the base and a
    // little right of centre. The closing curve's control point lies 0.34·w up, below the eaves,
    // so the lower edge dips down over the top of the wall.
    QPainterPath roof(QPointF(x - 0.68 * w, y - 0.44 * w));
    roof.quadTo(x - 0.3 * w, y - 0.72 * w, x + 0.02 * w, y - 1.12 * w);
    roof.quadTo(x + 0.32 * w, y - 0.72 * w, x + 0.68 * w, y - 0.44 * w);
    roof.quadTo(x, y - 0.34 * w, x - 0.68 * w, y - 0.44 * w);
    painter.fillPath(roof, QColor(32, 18, 26));
    // The thatch edge catches the last light.
    painter.setPen(QPen(QColor(200, 110, 80, 120), 0.03 * w));
    painter.setBrush(Qt::NoBrush);
    // The highlight runs along the right slope, from just below the peak to just above the right
    // eave.
    painter.drawLine(QPointF(x + 0.05 * w, y - 1.08 * w), QPointF(x + 0.6 * w, y - 0.48 * w));
}

// This draws 24 puffs along a path that rises 30 units and drifts right by 10·t², with a sine
// wobble of up to 2 units and random jitter of up to 1. The puffs grow from 2.5 to 8.5 in radius
// and fade from alpha 70 to 0. The last puff, at t = 1, sits about 10.8 units right of `from`,
// give or take 1.
void drawSmoke(QPainter& painter, QPointF from, std::uint32_t seed)
{
    Random random(seed);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 24; ++i) {
        const double t = i / 23.0;
        const QPointF at =
            from + QPointF(10 * t * t + 2.0 * std::sin(9 * t) + random.uniform(-1, 1), -30 * t);
        fillGlow(painter, at, 2.5 + 6 * t, QColor(190, 160, 175, int(70 * (1 - t))));
    }
}

// Coordinates match the 160×116 still. Each step is painted over the ones before it, from the sky
// down to the nearest figures.
void drawVillageScene(QPainter& painter)
{
    constexpr double horizon = 80.0;
    fillVertical(painter, QRectF(0, 0, 160, horizon),
                 {{0.0, QColor(38, 34, 90)},
                  {0.4, QColor(126, 70, 120)},
                  {0.75, QColor(236, 124, 74)},
                  {1.0, QColor(252, 190, 112)}});
    // The sun sits one unit above the horizon and is painted before the ridge and ground. Those
    // later fills cover its lower part.
    fillGlow(painter, QPointF(118, 79), 48, QColor(255, 210, 130, 210));
    painter.setBrush(QColor(255, 240, 200));
    painter.drawEllipse(QPointF(118, 79), 6, 6);
    // These are flat translucent ellipses. The orange ones after them lie just below two of the
    // violet ones.
    painter.setBrush(QColor(110, 60, 112, 120));
    painter.drawEllipse(QPointF(44, 34), 36, 2.6);
    painter.drawEllipse(QPointF(120, 26), 26, 2.0);
    painter.setBrush(QColor(255, 170, 120, 90));
    painter.drawEllipse(QPointF(46, 36.4), 30, 1.2);
    painter.drawEllipse(QPointF(94, 56), 26, 1.3);

    // The ridge reaches five units past both canvas sides, and it fills down to 117, one unit
    // below the canvas.
    painter.fillPath(ridgePath({-5, 165, horizon - 1.5, 2.5, 0.04, 117, false, 3}, 71), QColor(100, 58, 86));
    fillVertical(painter, QRectF(0, horizon, 160, 37),
                 {{0.0, QColor(70, 40, 48)}, {1.0, QColor(26, 16, 22)}});
    drawAcacia(painter, QPointF(146, horizon + 3), 34, QColor(40, 22, 32));

    // Each hut is painted over the earlier ones. The largest and lowest hut comes last, so it
    // stands in front.
    drawHut(painter, QPointF(104, 89), 14, true);
    drawHut(painter, QPointF(124, 92), 9, false);
    drawHut(painter, QPointF(72, 96), 22, true);
    // With width 22, that hut's peak is at about (72.4, 71.4), so the smoke starts just beside it.
    // It is drawn before the large hut on the left.
    drawSmoke(painter, QPointF(74, 72), 72);
    drawHut(painter, QPointF(28, 106), 34, true);

    // A cooking fire between the huts, and the people around it.
    fillGlow(painter, QPointF(94, 106), 16, QColor(255, 140, 50, 150));
    // The yellow flame reaches up to 100.5. The orange tongues painted after it cover its lower
    // part and leave its tip showing.
    painter.setBrush(QColor(255, 200, 100));
    painter.drawPolygon(QPolygonF({{92, 106}, {94, 100.5}, {96, 106}}));
    painter.setBrush(QColor(255, 130, 50));
    painter.drawPolygon(QPolygonF({{91, 106.5}, {92.5, 102.5}, {94, 106.5}, {95.5, 103}, {97, 106.5}}));
    const QColor silhouette(30, 18, 24);
    drawPerson(painter, QPointF(56, 110), 18, silhouette, silhouette, true);
    // Pen and brush are set again here rather than relying on whatever `drawPerson` leaves behind.
    painter.setPen(Qt::NoPen);
    painter.setBrush(silhouette);
    // This flat ellipse is centred half a unit above the figure's 18-unit height.
    painter.drawEllipse(QPointF(56, 110 - 18.5), 2.4, 1.2);
    drawPerson(painter, QPointF(62, 111), 11, silhouette, silhouette, false);
    // The rim colour is the fire's orange, matching the nearby flames.
    drawOnlooker(painter, QPointF(102, 109), 8, silhouette, QColor(255, 150, 70));
}

// --- Crowd before the screen ---------------------------------------------------------------------------

void drawScreenCrowdScene(QPainter& painter)
{
    constexpr double horizon = 66.0;
    fillVertical(painter, QRectF(0, 0, 160, horizon),
                 {{0.0, QColor(6, 10, 30)}, {0.7, QColor(18, 30, 66)}, {1.0, QColor(40, 48, 86)}});
    // The stars are limited to the top 50 units, above the ridge and the screen's lower half.
    drawStars(painter, QRectF(0, 0, 160, 50), 70, 81);
    painter.fillPath(ridgePath({-5, 165, horizon - 2, 3, 0.12, 121, false, 4}, 82), QColor(8, 12, 18));
    drawAcacia(painter, QPointF(14, horizon), 26, QColor(8, 12, 18));
    drawAcacia(painter, QPointF(142, horizon - 1), 20, QColor(8, 12, 18));
    fillVertical(painter, QRectF(0, horizon, 160, 55),
                 {{0.0, QColor(30, 32, 44)}, {1.0, QColor(10, 10, 16)}});

    // The screen spans x 48 to 114 and y 14 to 54. Its centre is (81, 34).
    const QRectF screen(48, 14, 66, 40);
    fillGlow(painter, screen.center(), 78, QColor(255, 240, 210, 70));
    painter.setPen(QPen(QColor(14, 14, 18), 1.4));
    // The posts stand one unit outside each screen edge, from two units above the screen down to
    // four below the horizon. They are painted before the frame.
    painter.drawLine(QPointF(screen.left() - 1, screen.top() - 2), QPointF(screen.left() - 1, horizon + 4));
    painter.drawLine(QPointF(screen.right() + 1, screen.top() - 2), QPointF(screen.right() + 1, horizon + 4));
    drawFilmFrame(painter, screen);
    // The screen lights the ground in front of it, against which the crowd stands out.
    painter.save();
    // The origin is moved to (81, 68), under the screen's centre. The vertical scale of 0.22
    // squashes the round glow into an ellipse 90 wide and 19.8 high on the ground. The restore
    // undoes both.
    painter.translate(81, horizon + 2);
    painter.scale(1.0, 0.22);
    fillGlow(painter, QPointF(0, 0), 90, QColor(150, 146, 160, 200));
    painter.restore();
    // The lens at y 130 lies below the 120-high canvas, so only the beam shows and not the
    // projector.
    drawBeam(painter, QPointF(82, 130), screen, 40, 83);
    // The standing row at feet y 70 is drawn before the audience, whose rows begin at 74 and
    // overlap it.
    drawStandingRow(painter, 30, 132, 70, 15, QColor(20, 20, 28), 85);
    drawAudience(
        painter,
        {QRectF(-4, 74, 168, 46), 6.0, 30.0, QColor(40, 38, 52), QColor(6, 6, 10), QColor(200, 196, 214)},
        84);
}

// --- Market --------------------------------------------------------------------------------------------

void drawAwning(QPainter& painter, double left, double right, const QColor& stripe, const QColor& ground)
{
    // The cloth runs from y 36 to 50. Each stripe's top is shifted 4 units right of its bottom,
    // which gives the slant.
    constexpr double top = 36.0;
    constexpr double bottom = 50.0;
    constexpr int stripes = 7;
    constexpr double slant = 4.0;
    for (int i = 0; i < stripes; ++i) {
        // The stripe edges divide the span into sevenths. For the first awning, -4 to 58, each
        // stripe is about 8.86 wide.
        const double a = left + (right - left) * i / stripes;
        const double b = left + (right - left) * (i + 1) / stripes;
        // With seven stripes, i = 0, 2, 4 and 6 take `stripe`. So both outer stripes share that
        // colour, and `ground` fills the three between.
        const QColor colour = i % 2 == 0 ? stripe : ground;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(QPolygonF({{a + slant, top}, {b + slant, top}, {b, bottom}, {a, bottom}}));
        // Qt angles are in sixteenths of a degree. A chord starting at 180° and spanning 180° is
        // the lower half of the ellipse, which forms a scallop hanging 2.2 below the cloth edge.
        painter.drawChord(QRectF(a, bottom - 2.2, b - a, 4.4), 180 * 16, 180 * 16);
    }
    // Shade under the cloth.
    painter.setBrush(QColor(40, 24, 14, 90));
    // The shade starts two units below the cloth and reaches 30 units down, to y 82 when bottom is
    // 50.
    painter.drawRect(QRectF(left, bottom + 2, right - left, 30));
}

void drawProducePile(QPainter& painter, QPointF centre, double width, const QColor& colour,
                     std::uint32_t seed)
{
    Random random(seed);
    painter.setPen(Qt::NoPen);
    // The layers hold 5, 4 and 3 fruits. Each layer is 1.6 units higher and half a slot further
    // right, so it rests in the gaps of the one below.
    for (int layer = 0; layer < 3; ++layer) {
        const int count = 5 - layer;
        for (int i = 0; i < count; ++i) {
            // Slots are a fifth of `width` apart. For width 14, layer 0 sits at -5.6, -2.8, 0, 2.8
            // and 5.6 from the centre, and layer 1 at -4.2, -1.4, 1.4 and 4.2.
            const double x = centre.x() - width / 2 + width * (i + 0.5 + 0.5 * layer) / 5.0;
            const double y = centre.y() - layer * 1.6;
            // Each fruit is darkened by a random amount up to 0.25. A small, paler spot follows up
            // and to the left.
            painter.setBrush(mix(colour, Qt::black, random.uniform(0.0, 0.25)));
            painter.drawEllipse(QPointF(x, y), 1.3, 1.1);
            painter.setBrush(mix(colour, Qt::white, 0.45));
            painter.drawEllipse(QPointF(x - 0.4, y - 0.4), 0.35, 0.3);
        }
    }
}

void drawMarketScene(QPainter& painter)
{
    // The sky covers only the top 30 units. The houses painted next hide the rest behind them.
    fillVertical(painter, QRectF(0, 0, 160, 30), {{0.0, QColor(96, 150, 214)}, {1.0, QColor(176, 206, 230)}});
    // Houses behind the stalls.
    const struct {
        QRectF wall;
        QColor colour;
    } houses[] = {{{-2, 8, 44, 50}, QColor(222, 178, 120)},
                  {{40, 14, 40, 44}, QColor(196, 132, 96)},
                  {{78, 4, 46, 54}, QColor(232, 204, 152)},
                  {{122, 12, 40, 46}, QColor(180, 120, 90)}};
    // Every wall goes from a slightly lighter top to a slightly darker bottom. All four walls end
    // at y 58, where the ground begins.
    for (const auto& house : houses) {
        fillVertical(painter, house.wall,
                     {{0.0, mix(house.colour, Qt::white, 0.1)}, {1.0, mix(house.colour, Qt::black, 0.15)}});
        painter.setBrush(mix(house.colour, Qt::black, 0.5));
        // Windows sit every 12 units, starting 6 in from the left and stopping before the last 6.
        // The first house, from -2 to 42, gets windows at x 4, 16 and 28.
        for (double x = house.wall.left() + 6; x < house.wall.right() - 6; x += 12) {
            painter.drawRoundedRect(QRectF(x, house.wall.top() + 7, 5, 8), 2.5, 2.5);
        }
    }
    fillVertical(painter, QRectF(0, 58, 160, 62),
                 {{0.0, QColor(206, 170, 124)}, {1.0, QColor(160, 118, 80)}});

    // The three awnings overlap by six units. Each later one is painted over the end of the one
    // before.
    drawAwning(painter, -4, 58, QColor(196, 40, 38), QColor(244, 232, 210));
    drawAwning(painter, 52, 112, QColor(34, 92, 170), QColor(244, 204, 70));
    drawAwning(painter, 106, 166, QColor(36, 138, 84), QColor(244, 232, 210));

    // Stalls with their produce.
    painter.setBrush(QColor(110, 70, 44));
    painter.setPen(Qt::NoPen);
    for (const double left : {4.0, 60.0, 114.0}) {
        painter.drawRect(QRectF(left, 74, 42, 4));
        painter.drawRect(QRectF(left + 2, 78, 2, 10));
        painter.drawRect(QRectF(left + 38, 78, 2, 10));
    }
    // The piles are centred at 72.5. With a radius of 1.1, the bottom fruits reach 73.6 and sit
    // just above the table top at 74.
    drawProducePile(painter, QPointF(14, 72.5), 14, QColor(240, 140, 30), 1);
    drawProducePile(painter, QPointF(33, 72.5), 14, QColor(200, 40, 30), 2);
    drawProducePile(painter, QPointF(70, 72.5), 14, QColor(120, 170, 50), 3);
    drawProducePile(painter, QPointF(90, 72.5), 14, QColor(240, 206, 60), 4);
    drawProducePile(painter, QPointF(124, 72.5), 14, QColor(150, 40, 90), 5);
    drawProducePile(painter, QPointF(144, 72.5), 14, QColor(236, 120, 40), 6);

    // Shoppers and sellers in bright cloth, the nearest largest, each with a shadow.
    const struct {
        QPointF feet;
        double height;
        QColor clothes;
        QColor skin;
        bool robe;
        bool basket;
    } people[] = {
        {{24, 96}, 30, QColor(232, 186, 40), QColor(92, 58, 40), true, true},
        {{98, 94}, 28, QColor(40, 120, 190), QColor(74, 46, 34), false, false},
        {{136, 98}, 32, QColor(160, 40, 110), QColor(104, 66, 46), true, false},
        {{60, 112}, 40, QColor(226, 86, 40), QColor(80, 50, 36), true, true},
        {{116, 118}, 44, QColor(36, 150, 126), QColor(96, 60, 42), true, false},
        {{84, 116}, 36, QColor(238, 236, 226), QColor(70, 44, 32), false, false},
    };
    for (const auto& person : people) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 36, 20, 90));
        // The shadow is 0.6 of the height wide and 0.1 high. It is shifted right by 0.2 of the
        // height. For height 30 that is 18 by 3, moved 6 units.
        painter.drawEllipse(QPointF(person.feet.x() + 0.2 * person.height, person.feet.y()),
                            0.3 * person.height, 0.05 * person.height);
        drawPerson(painter, person.feet, person.height, person.clothes, person.skin, person.robe);
        // The point lies 4% of the height below the figure's top. For height 30 with feet at 96,
        // that is y 67.2.
        const QPointF head(person.feet.x(), person.feet.y() - person.height + 0.04 * person.height);
        painter.setPen(Qt::NoPen);
        if (person.basket) {
            painter.setBrush(QColor(176, 126, 62));
            // This is the same lower-half chord as the awning scallop, 0.28 of the height wide. A
            // small produce pile sits on it, using the same seed for every basket.
            painter.drawChord(QRectF(head.x() - 0.14 * person.height, head.y() - 0.16 * person.height,
                                     0.28 * person.height, 0.2 * person.height),
                              180 * 16, 180 * 16);
            drawProducePile(painter, head - QPointF(0, 0.05 * person.height), 0.2 * person.height,
                            QColor(240, 150, 40), 9);
        } else {
            // People without a basket get a flat ellipse at that point, in a darker shade of their
            // clothes.
            painter.setBrush(mix(person.clothes, Qt::black, 0.2));
            painter.drawEllipse(head, 0.07 * person.height, 0.045 * person.height);
        }
    }
}

// --- Night over the tents ------------------------------------------------------------------------------

void drawMilkyWay(QPainter& painter)
{
    painter.save();
    // The origin moves to (80, 36) and rotates 28° so the band runs at a slant. All coordinates
    // below are along (x) and across (y) the band. The restore undoes this.
    painter.translate(80, 36);
    painter.rotate(-28);
    Random random(91);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 900; ++i) {
        const double x = random.uniform(-110, 110);
        // Multiplying two random numbers crowds the glows toward the band's centre line. Their
        // distance from it never exceeds 13.
        const double y = random.uniform(-1, 1) * random.uniform(0, 13);
        // Noise picks where the band is bright. Across the band it is sampled twice as finely as
        // along it. The smoothstep turns low noise fully dark, so alpha runs from 0 to 34.
        const double density = smoothstep(0.35, 0.75, fractalNoise(x * 0.06, y * 0.12, 4, 92));
        fillGlow(painter, QPointF(x, y), random.uniform(2, 6), QColor(210, 210, 245, int(34 * density)));
    }
    for (int i = 0; i < 220; ++i) {
        // The stars are spread the same way, within 12 units of the centre line.
        const double y = random.uniform(-1, 1) * random.uniform(0, 1) * 12;
        painter.setBrush(QColor(230, 230, 255, random.integer(60, 200)));
        painter.drawEllipse(QPointF(random.uniform(-110, 110), y), 0.22, 0.22);
    }
    // Dark dust lanes along the middle of the band.
    for (int i = 0; i < 160; ++i) {
        // The dark lanes keep within 2.5 of the centre line. The noise's second argument is fixed,
        // so their darkness varies only along the band.
        const double x = random.uniform(-100, 100);
        const double y = random.uniform(-2.5, 2.5);
        fillGlow(painter, QPointF(x, y), random.uniform(1.5, 3.5),
                 QColor(6, 8, 22, int(50 * fractalNoise(x * 0.08, 3, 3, 97))));
    }
    painter.restore();
}

void drawTent(QPainter& painter, QPointF base, double width, double height, const QColor& glow, bool dome)
{
    const double x = base.x();
    const double y = base.y();
    QPainterPath shell(QPointF(x - width / 2, y));
    if (dome) {
        shell.cubicTo(x - width / 2, y - height * 0.9, x - width * 0.2, y - height, x, y - height);
        shell.cubicTo(x + width * 0.2, y - height, x + width / 2, y - height * 0.9, x + width / 2, y);
    } else {
        shell.lineTo(x, y - height);
        shell.lineTo(x + width / 2, y);
    }
    shell.closeSubpath();
    QRadialGradient light(QPointF(x, y - 0.3 * height), 0.7 * width);
    light.setColorAt(0.0, mix(glow, Qt::white, 0.45));
    light.setColorAt(0.6, glow);
    light.setColorAt(1.0, mix(glow, Qt::black, 0.45));
    painter.fillPath(shell, light);
    painter.setPen(QPen(mix(glow, Qt::black, 0.5), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(x, y - height), QPointF(x, y));
    if (dome) {
        painter.drawArc(QRectF(x - width * 0.3, y - height, width * 0.6, height * 2), 0, 180 * 16);
    }
    // The open door: brighter inside.
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(glow, Qt::white, 0.6));
    painter.drawPolygon(QPolygonF({{x - 0.12 * width, y}, {x, y - 0.55 * height}, {x + 0.12 * width, y}}));
}

void drawTentsScene(QPainter& painter)
{
    constexpr double horizon = 80.0;
    fillVertical(painter, QRectF(0, 0, 160, horizon),
                 {{0.0, QColor(4, 6, 18)}, {0.6, QColor(14, 20, 50)}, {1.0, QColor(40, 46, 84)}});
    // The band is painted before the stars, so the stars sit on top of it.
    drawMilkyWay(painter);
    drawStars(painter, QRectF(0, 0, 160, horizon), 190, 93);
    painter.fillPath(ridgePath({-5, 165, horizon - 4, 6, 0.025, 121, false, 4}, 94), QColor(12, 14, 26));
    // The ground reaches y 121, one unit below the 120-high still.
    fillVertical(painter, QRectF(0, horizon, 160, 41), {{0.0, QColor(16, 16, 26)}, {1.0, QColor(10, 8, 12)}});

    const QPointF fire(84, 106);
    painter.save();
    painter.translate(fire);
    // The scale squashes the fire's glow into a flat pool 60 wide and 27 high. It is painted
    // before the tents so they stand over it.
    painter.scale(1.0, 0.45);
    fillGlow(painter, QPointF(0, 0), 60, QColor(255, 130, 50, 120));
    painter.restore();
    // The domed tent is painted first, and the two later tents overlap it.
    drawTent(painter, QPointF(130, 94), 30, 18, QColor(70, 90, 130), true);
    drawTent(painter, QPointF(96, 90), 24, 20, QColor(240, 200, 90), false);
    drawTent(painter, QPointF(36, 100), 38, 24, QColor(236, 130, 50), true);

    fillGlow(painter, fire - QPointF(0, 3), 20, QColor(255, 160, 60, 170));
    // Two crossed logs with rounded ends sit under the flames.
    painter.setPen(QPen(QColor(50, 30, 20), 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(fire + QPointF(-5, 1), fire + QPointF(4, -0.5));
    painter.drawLine(fire + QPointF(-4, -0.5), fire + QPointF(5, 1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 120, 40));
    // The orange flame has two tips. The yellow core painted after it covers its centre.
    painter.drawPolygon(QPolygonF({fire + QPointF(-3.5, 0), fire + QPointF(-1.5, -6), fire + QPointF(0, -2.5),
                                   fire + QPointF(1.2, -8), fire + QPointF(3.5, 0)}));
    painter.setBrush(QColor(255, 220, 120));
    painter.drawPolygon(
        QPolygonF({fire + QPointF(-1.8, 0), fire + QPointF(0, -4.5), fire + QPointF(1.8, 0)}));
    Random random(95);
    // Twelve sparks rise 9 to 24 units above the fire, each with random opacity from 120 to 255.
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor(255, 190, 90, random.integer(120, 255)));
        painter.drawEllipse(fire + QPointF(random.uniform(-5, 6), random.uniform(-24, -9)), 0.3, 0.3);
    }
    // The two onlookers flank the fire at x 84, and their rims take the fire's colour.
    drawOnlooker(painter, QPointF(68, 116), 13, QColor(14, 10, 12), QColor(255, 150, 70));
    drawOnlooker(painter, QPointF(102, 117), 12, QColor(14, 10, 12), QColor(255, 150, 70));
}

// --- Open-air screening --------------------------------------------------------------------------------

void drawPalm(QPainter& painter, QPointF base, double height, const QColor& colour)
{
    // The crown's top leans right by 0.18 of the height. The trunk curves from the base toward it.
    const QPointF top(base.x() + 0.18 * height, base.y() - height);
    QPainterPath trunk(base);
    trunk.quadTo(base.x() + 0.02 * height, base.y() - 0.6 * height, top.x(), top.y());
    painter.setPen(QPen(colour, 0.045 * height, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trunk);
    const double length = 0.36 * height;
    // Angles are in radians, and y points down, so negative sines aim upward. The control point is
    // lifted 0.35·length, and the tip is pulled 0.45·length down, with only half its vertical
    // reach. At -1.3 the tip ends near the top's own level, slightly right. At 0.15 it hangs about
    // 0.52·length down to the right.
    for (const double angle : {-2.8, -2.25, -1.75, -1.3, -0.85, -0.35, 0.15}) {
        const QPointF out(std::cos(angle), std::sin(angle));
        const QPointF control = top + QPointF(out.x() * 0.6, out.y() * 0.6 - 0.35) * length;
        const QPointF tip = top + QPointF(out.x(), out.y() * 0.5 + 0.45) * length;
        QPainterPath frond(top);
        frond.quadTo(control, tip);
        painter.setPen(QPen(colour, 0.018 * height, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(frond);
        // Leaflets hang from the rib, shorter towards the tip.
        painter.setPen(QPen(colour, 0.012 * height, Qt::SolidLine, Qt::RoundCap));
        // Leaflets start 15% along the rib and stop before 95%, in steps of 8%.
        for (double s = 0.15; s < 0.95; s += 0.08) {
            const QPointF at = frond.pointAtPercent(s);
            // The leaflet length shrinks along the rib, from about 0.1 of the palm height near the
            // start to about 0.053 at s = 0.87.
            const double leaflet = 0.11 * height * (1.0 - 0.6 * s);
            // Both leaflets point mostly down from the rib. They lean toward the frond's own side,
            // so the fronds droop.
            painter.drawLine(at, at + QPointF(0.35 * out.x(), 1.0) * leaflet);
            painter.drawLine(at, at + QPointF(-0.2 + 0.5 * out.x(), 0.8) * leaflet);
        }
    }
}

// A broad tree whose crown is built from many small clumps of leaves, darker inside.
void drawShadeTree(QPainter& painter, const QRectF& crown, const QColor& colour, std::uint32_t seed)
{
    painter.setPen(QPen(colour, 0.06 * crown.width(), Qt::SolidLine, Qt::RoundCap));
    // The trunk's foot is 0.8 crown heights below the crown. The trunk and both branches are
    // painted before the 420 clumps that hide their upper ends.
    const QPointF foot(crown.center().x() - 0.05 * crown.width(), crown.bottom() + 0.8 * crown.height());
    painter.drawLine(foot, crown.center());
    painter.setPen(QPen(colour, 0.025 * crown.width(), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(crown.center(), crown.center() + QPointF(-0.3, -0.2) * crown.width());
    painter.drawLine(crown.center(), crown.center() + QPointF(0.25, -0.25) * crown.width());
    Random random(seed);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 420; ++i) {
        const double angle = random.uniform(0, 2 * std::numbers::pi);
        // Taking the square root of a uniform number spreads the clumps evenly over the ellipse's
        // area instead of bunching them at the centre.
        const double reach = std::sqrt(random.uniform(0, 1));
        const QPointF at = crown.center() + QPointF(std::cos(angle) * crown.width() / 2 * reach,
                                                    std::sin(angle) * crown.height() / 2 * reach);
        // The farther out a clump is, the further it may lean toward (70, 60, 80), by up to 0.35
        // times its reach. With the near-black colour used here, that lightens the edge and leaves
        // the middle darkest.
        painter.setBrush(mix(colour, QColor(70, 60, 80), random.uniform(0.0, 0.35) * reach));
        painter.drawEllipse(at, random.uniform(0.8, 2.2), random.uniform(0.6, 1.6));
    }
}

void drawScreeningScene(QPainter& painter)
{
    constexpr double horizon = 100.0;
    fillVertical(painter, QRectF(0, 0, 200, horizon),
                 {{0.0, QColor(44, 56, 118)},
                  {0.5, QColor(140, 104, 150)},
                  {0.85, QColor(236, 148, 104)},
                  {1.0, QColor(250, 186, 122)}});
    // Only the top 30 units get stars, where the sky is darkest.
    drawStars(painter, QRectF(0, 0, 200, 30), 14, 101);
    painter.fillPath(ridgePath({-5, 205, horizon - 3, 3, 0.08, 162, false, 4}, 102), QColor(40, 30, 44));
    fillVertical(painter, QRectF(0, horizon, 200, 61),
                 {{0.0, QColor(36, 28, 36)}, {1.0, QColor(14, 10, 14)}});

    // A mango tree on the left, palms on the right.
    const QColor tree(18, 14, 22);
    // The crown spans x -14 to 52 and y 14 to 66, so part of it leaves the canvas on the left. Its
    // trunk's foot lands at y 107.6, on the ground.
    drawShadeTree(painter, QRectF(-14, 14, 66, 52), tree, 103);
    drawPalm(painter, QPointF(186, 104), 62, tree);
    drawPalm(painter, QPointF(172, 102), 46, tree);

    // The screen spans x 86 to 164 and y 34 to 82. Its posts run down to six below the horizon.
    const QRectF screen(86, 34, 78, 48);
    fillGlow(painter, screen.center(), 90, QColor(255, 236, 200, 70));
    painter.setPen(QPen(QColor(20, 16, 22), 1.6));
    painter.drawLine(QPointF(screen.left() - 1, screen.top() - 3), QPointF(screen.left() - 1, horizon + 6));
    painter.drawLine(QPointF(screen.right() + 1, screen.top() - 3), QPointF(screen.right() + 1, horizon + 6));
    drawFilmFrame(painter, screen);
    // The lens at (20, 180) is below the 161-high canvas, at the bottom left.
    drawBeam(painter, QPointF(20, 180), screen, 34, 104);
    // The standing row stands at y 102, just above where the audience's first row starts at 106.
    drawStandingRow(painter, 60, 186, 102, 21, QColor(26, 20, 28), 106);
    drawAudience(
        painter,
        {QRectF(-4, 106, 208, 55), 8.0, 36.0, QColor(52, 40, 50), QColor(8, 6, 10), QColor(236, 206, 186)},
        105);
}

} // namespace

QImage drawVillageAtDusk()
{
    const QSize size(160, 116);
    // The scene is painted at factor 3, in the still's own 160×116 units. The scene's coordinates
    // match this size.
    return finishStill(paintLarge(size, 3, Qt::black, drawVillageScene), size, 1);
}

QImage drawCrowdBeforeScreen()
{
    const QSize size(160, 120);
    // This uses the same pipeline with the 160×120 crowd scene.
    return finishStill(paintLarge(size, 3, Qt::black, drawScreenCrowdScene), size, 2);
}

QImage drawMarket()
{
    const QSize size(160, 120);
    // This uses the same pipeline with the 160×120 market scene.
    return finishStill(paintLarge(size, 3, Qt::black, drawMarketScene), size, 5);
}

QImage drawNightOverTents()
{
    const QSize size(160, 120);
    // This uses the same pipeline with the 160×120 night scene.
    return finishStill(paintLarge(size, 3, Qt::black, drawTentsScene), size, 7);
}

QImage drawOpenAirScreening()
{
    // The screening still is 200×161, matching the coordinates `drawScreeningScene` uses.
    const QSize size(200, 161);
    return finishStill(paintLarge(size, 3, Qt::black, drawScreeningScene), size, 10);
}

} // namespace art
