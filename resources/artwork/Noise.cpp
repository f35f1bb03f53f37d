/*
 * Supplies repeatable random numbers and smooth noise for the artwork code. Random keeps one
 * 64-bit state that next advances and scrambles; uniform and integer each take one step of it, so
 * the values drawn depend on the seed and on the order of calls. valueNoise hashes the eight
 * integer lattice corners around a point into [0, 1] and blends them with eased trilinear
 * interpolation. fractalNoise adds several such layers at rising frequency, and smoothstep is a
 * clamped ease between two edges.
 */
#include "resources/artwork/Noise.h"

#include <algorithm>
#include <cmath>

namespace art {

std::uint64_t Random::next()
{
    m_state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Random::uniform(double low, double high)
{
    // The top 53 bits over 2^53 give a unit value in [0, 1), so the result lies in [low, high).
    const double unit = static_cast<double>(next() >> 11) / static_cast<double>(1ULL << 53);
    return low + (high - low) * unit;
}

int Random::integer(int low, int high)
{
    // The span counts both ends: integer(-4, 4) gives span 9, next() % 9 in 0..8, so a result in
    // -4..4.
    const auto span = static_cast<std::uint64_t>(high - low + 1);
    return low + static_cast<int>(next() % span);
}

namespace {

double latticeValue(int x, int y, int z, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Dividing by 2^32 - 1 maps hash 0 to 0.0 and the largest hash to 1.0, so corner values span
    // [0, 1] inclusive.
    return static_cast<double>(h) / 4294967295.0;
}

double fade(double t)
{
    // Slope is zero at t = 0 and t = 1, so blends meet without a crease at cell borders; fade(0.5)
    // = 0.5.
    return t * t * (3.0 - 2.0 * t);
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

double valueNoise(double x, double y, double z, std::uint32_t seed)
{
    // floor, not truncation, so negative coordinates pick the cell below: x = -0.3 gives ix = -1
    // and tx = fade(0.7).
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const double fz = std::floor(z);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const int iz = static_cast<int>(fz);
    const double tx = fade(x - fx);
    const double ty = fade(y - fy);
    const double tz = fade(z - fz);
    // Interpolates the four corners of layer zi, first along x and then along y.
    auto plane = [&](int zi) {
        const double top = lerp(latticeValue(ix, iy, zi, seed), latticeValue(ix + 1, iy, zi, seed), tx);
        const double bottom =
            lerp(latticeValue(ix, iy + 1, zi, seed), latticeValue(ix + 1, iy + 1, zi, seed), tx);
        return lerp(top, bottom, ty);
    };
    // Every step is a blend with weights between 0 and 1, so the result stays in [0, 1].
    return lerp(plane(iz), plane(iz + 1), tz);
}

double fractalNoise(double x, double y, double z, int octaves, std::uint32_t seed)
{
    double sum = 0.0;
    // Weights run 0.5, 0.25, 0.125 and so on; dividing by their total brings the sum back to [0,
    // 1]. With 3 octaves the total is 0.875.
    double weight = 0.5;
    double total = 0.0;
    for (int octave = 0; octave < octaves; ++octave) {
        // Each octave gets its own seed so that the lattices do not line up at the origin.
        sum += weight * valueNoise(x, y, z, seed + static_cast<std::uint32_t>(octave) * 101u);
        total += weight;
        x *= 2.0;
        y *= 2.0;
        z *= 2.0;
        weight *= 0.5;
    }
    return sum / total;
}

double smoothstep(double edge0, double edge1, double x)
{
    // Inputs outside the edges clamp to 0 or 1. With edges 0.35 and 1.45, x = 0.9 gives t = 0.5
    // and a result of 0.5.
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

} // namespace art
