// The Earth seen from space for the saver and its icon, and the flat world map of the control panel.

#include "resources/artwork/Globe.h"
#include "resources/artwork/Artwork.h"
#include "resources/artwork/Noise.h"
#include "resources/artwork/Painting.h"
#include "resources/artwork/WorldShapes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {

constexpr double degree = std::numbers::pi / 180.0;

struct Vector {
    double x;
    double y;
    double z;

    double dot(const Vector& other) const { return x * other.x + y * other.y + z * other.z; }
    Vector normalized() const
    {
        const double length = std::sqrt(dot(*this));
        return {x / length, y / length, z / length};
    }
};

struct Rgb {
    double r;
    double g;
    double b;

    Rgb operator*(double f) const { return {r * f, g * f, b * f}; }
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    QRgb toPixel() const
    {
        auto channel = [](double v) { return std::clamp(int(std::lround(v)), 0, 255); };
        return qRgb(channel(r), channel(g), channel(b));
    }
};

Rgb blend(const Rgb& a, const Rgb& b, double t)
{
    return a * (1.0 - t) + b * t;
}

// Bilinear look-up in an equirectangular grey map, longitude wrapping around.
double sampleMap(const QImage& map, double longitude, double latitude)
{
    const double u = (longitude + 180.0) / 360.0 * map.width() - 0.5;
    const double v = std::clamp((90.0 - latitude) / 180.0 * map.height() - 0.5, 0.0, map.height() - 1.0);
    const int x0 = int(std::floor(u));
    const int y0 = int(v);
    const int y1 = std::min(y0 + 1, map.height() - 1);
    const double fx = u - x0;
    const double fy = v - y0;
    auto at = [&map](int x, int y) {
        const int wrapped = ((x % map.width()) + map.width()) % map.width();
        return map.constScanLine(y)[wrapped] / 255.0;
    };
    const double top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const double bottom = at(x0, y1) * (1 - fx) + at(x0 + 1, y1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// The maps the globe's surface is coloured from: the land itself, and a blurred copy that tells how far
// inland (for deserts) or how far out to sea (for the shallow shelves) a point lies.
struct SurfaceMaps {
    QImage land = landMask(QSize(2048, 1024));
    QImage inland = land.scaled(128, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .scaled(512, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
};

Rgb landColour(double latitude, double interior, const Vector& at)
{
    const double detail = fractalNoise(at.x * 6.0, at.y * 6.0, at.z * 6.0, 5, 11);
    const double a = std::abs(latitude) + 10.0 * (detail - 0.5);
    const Rgb rainforest{30, 78, 34};
    const Rgb savanna{122, 124, 64};
    const Rgb desert{214, 178, 120};
    const Rgb temperate{74, 102, 52};
    const Rgb boreal{52, 72, 50};
    const Rgb tundra{120, 116, 98};
    const Rgb ice{236, 240, 246};
    const double dryness = smoothstep(8.0, 18.0, a) * (1.0 - smoothstep(30.0, 38.0, a)) *
                           smoothstep(0.15, 0.75, interior + 0.5 * (detail - 0.5));
    Rgb colour = blend(rainforest, savanna, smoothstep(6.0, 14.0, a));
    colour = blend(colour, temperate, smoothstep(32.0, 40.0, a));
    colour = blend(colour, boreal, smoothstep(50.0, 58.0, a));
    colour = blend(colour, tundra, smoothstep(60.0, 66.0, a));
    colour = blend(colour, desert, dryness);
    colour = blend(colour, ice, smoothstep(64.0, 72.0, a));
    return colour * (0.82 + 0.36 * detail);
}

Rgb oceanColour(double shelf, const Vector& at)
{
    const double swell = fractalNoise(at.x * 4.0 + 7.0, at.y * 4.0, at.z * 4.0, 4, 23);
    const Rgb deep{8, 30, 82};
    const Rgb shallow{28, 92, 142};
    return blend(deep, shallow, smoothstep(0.05, 0.6, shelf) * 0.8 + 0.2 * swell);
}

double cloudCover(double latitude, const Vector& at)
{
    // Warping the noise by more noise gives swirls instead of blobs; squeezing it north-south stretches the
    // cloud bands along the winds.
    const double warp = fractalNoise(at.x * 3.0, at.y * 3.0, at.z * 5.0, 3, 31) - 0.5;
    const double n = fractalNoise(at.x * 4.5 + 1.8 * warp, at.y * 4.5 - 1.8 * warp, at.z * 9.0, 6, 37);
    // More cloud along the equator and the storm belts, less over the subtropical highs.
    const double belts = 0.07 * std::cos(latitude * degree * 6.0) + 0.02;
    return smoothstep(0.52, 0.72, n + belts);
}

struct Surface {
    Rgb colour;
    double openWater; // how much of the point is sea not hidden by cloud: where the sun's reflection shows
};

Surface surfaceAt(const SurfaceMaps& maps, double latitude, double longitude)
{
    const Vector at{std::cos(latitude * degree) * std::cos(longitude * degree),
                    std::cos(latitude * degree) * std::sin(longitude * degree), std::sin(latitude * degree)};
    const double land = sampleMap(maps.land, longitude, latitude);
    const double inland = sampleMap(maps.inland, longitude, latitude);
    const double cloud = cloudCover(latitude, at);
    const Rgb ground = blend(oceanColour(inland, at), landColour(latitude, inland, at), land);
    return {blend(ground, Rgb{248, 250, 255}, cloud * 0.92), (1.0 - land) * (1.0 - cloud)};
}

// The view: Africa and Europe facing the viewer, the sun high on the left.
constexpr double viewLongitude = 16.0;
constexpr double viewLatitude = 14.0 * degree;
const Vector sun = Vector{-0.62, 0.42, 0.66}.normalized();
const Vector halfway = Vector{sun.x, sun.y, sun.z + 1.0}.normalized();

// The globe where the line of sight meets it, at `normal` (x right, y up, z towards the viewer).
Rgb globeColour(const SurfaceMaps& maps, const Vector& normal)
{
    const double latitude =
        std::asin(normal.z * std::sin(viewLatitude) + normal.y * std::cos(viewLatitude)) / degree;
    const double longitude =
        viewLongitude +
        std::atan2(normal.x, normal.z * std::cos(viewLatitude) - normal.y * std::sin(viewLatitude)) / degree;
    const double light = normal.dot(sun);
    const double day = smoothstep(-0.15, 0.35, light);
    const Surface surface = surfaceAt(maps, latitude, longitude);
    Rgb colour = surface.colour * (0.05 + day * (0.35 + 0.65 * std::max(0.0, light)));
    // The sun's reflection on open sea, and the blue of the atmosphere thickening towards the rim.
    const double sheen = std::pow(std::max(0.0, normal.dot(halfway)), 30.0) * 0.22 * day * surface.openWater;
    colour = colour + Rgb{255, 240, 220} * sheen;
    const double rim = std::pow(1.0 - normal.z, 2.5);
    return blend(colour, Rgb{110, 170, 255}, rim * (0.25 + 0.6 * day));
}

// The atmosphere seen edge-on beside the globe, brighter on the sunlit side; (nx, ny) in globe radii.
Rgb haloColour(double nx, double ny, double radius)
{
    const double reach = std::sqrt(nx * nx + ny * ny);
    const double distance = (reach - 1.0) * radius;
    const double facing = std::max(0.0, (nx * sun.x + ny * sun.y) / reach);
    return Rgb{60, 130, 255} * (std::exp(-distance / 2.2) * (0.15 + 0.85 * facing));
}

} // namespace

QImage paintGlobe(QSize size, QPointF centre, double radius, int factor)
{
    const SurfaceMaps maps;
    QImage large(size * factor, QImage::Format_RGB32);
    for (int py = 0; py < large.height(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(large.scanLine(py));
        for (int px = 0; px < large.width(); ++px) {
            const double nx = ((px + 0.5) / factor - centre.x()) / radius;
            const double ny = (centre.y() - (py + 0.5) / factor) / radius;
            const double r2 = nx * nx + ny * ny;
            const Rgb colour = r2 > 1.0 ? haloColour(nx, ny, radius)
                                        : globeColour(maps, Vector{nx, ny, std::sqrt(1.0 - r2)});
            line[px] = colour.toPixel();
        }
    }
    return large;
}

QImage drawEarth()
{
    const QSize size(154, 146);
    constexpr int factor = 3;
    return reduce(paintGlobe(size, QPointF(77.0, 73.0), 64.0, factor), size);
}

QImage drawWorldMap()
{
    const QSize size(245, 124);
    constexpr int factor = 4;
    const QColor land(58, 98, 112);
    QImage large = paintLarge(size, factor, DialogGrey, [&size](QPainter& painter) {
        painter.setPen(QPen(QColor(222, 226, 228), 0.5));
        for (int longitude = -150; longitude < 180; longitude += 30) {
            const double x = (longitude + 180) / 360.0 * size.width();
            painter.drawLine(QPointF(x, 0), QPointF(x, size.height()));
        }
        for (int latitude = -60; latitude <= 60; latitude += 30) {
            const double y = (90 - latitude) / 180.0 * size.height();
            painter.drawLine(QPointF(0, y), QPointF(size.width(), y));
        }
    });
    const QImage mask = landMask(large.size());
    for (int y = 0; y < large.height(); ++y) {
        // Antarctica fades out towards the pole, so that the map ends in the dialog colour all round.
        const double latitude = 90.0 - 180.0 * (y + 0.5) / large.height();
        const double strength = 1.0 - smoothstep(-68.0, -86.0, latitude);
        auto* line = reinterpret_cast<QRgb*>(large.scanLine(y));
        const uchar* coverage = mask.constScanLine(y);
        for (int x = 0; x < large.width(); ++x) {
            line[x] = mix(QColor::fromRgb(line[x]), land, strength * coverage[x] / 255.0).rgb();
        }
    }
    return reduce(large, size);
}

} // namespace art
