#pragma once

#include <cstdint>

namespace art {

// Deterministic pseudo-random numbers (SplitMix64), so that every run draws the same pictures.
class Random final {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {}

    double uniform(double low, double high);
    int integer(int low, int high); // inclusive bounds

private:
    std::uint64_t next();

    std::uint64_t m_state;
};

// Smooth value noise in [0, 1] over 3-D space; sampling the unit sphere gives seamless planet textures.
double valueNoise(double x, double y, double z, std::uint32_t seed);

// Fractal sum of noise octaves, each twice the frequency and half the weight of the one before; in [0, 1].
double fractalNoise(double x, double y, double z, int octaves, std::uint32_t seed);

inline double fractalNoise(double x, double y, int octaves, std::uint32_t seed)
{
    return fractalNoise(x, y, 0.5, octaves, seed);
}

double smoothstep(double edge0, double edge1, double x);

} // namespace art
