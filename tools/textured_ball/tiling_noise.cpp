/*
 * Gradient noise that repeats without a seam. tiling_noise blends the pull of hashed gradients at
 * the four lattice corners round a point, and wraps the corner numbers so that the last cell joins
 * the first. tiling_fractal adds layers of it, each twice as fine as the one before.
 */
#include "tiling_noise.h"

#include <cmath>

namespace {

// The shifts bring high bits down, which matters because gradient uses only the low six bits.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// The lattice gradient at (i, j): a unit vector at one of 64 angles.
void gradient(int i, int j, std::uint32_t seed, double& gx, double& gy) {
    const std::uint32_t h = mix(seed ^ mix(static_cast<std::uint32_t>(i) * 0x9E3779B1u ^
                                           mix(static_cast<std::uint32_t>(j) + 0x632BE5ABu)));
    // A low part of 16 gives a quarter turn, the vector (0, 1).
    const double angle = (h & 63u) * (6.283185307179586 / 64.0);
    gx = std::cos(angle);
    gy = std::sin(angle);
}

double fade(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

int wrap(int i, int cells) {
    // The remainder of a negative number is negative in C++: for -1 and 3 cells it is -1, and
    // adding 3 gives 2.
    return ((i % cells) + cells) % cells;
}

}  // namespace

double tiling_noise(double x, double y, int cells, std::uint32_t seed) {
    const int i0 = static_cast<int>(std::floor(x));
    const int j0 = static_cast<int>(std::floor(y));
    const double fx = x - i0;
    const double fy = y - j0;
    double corner[2][2];
    for (int dj = 0; dj < 2; ++dj)
        for (int di = 0; di < 2; ++di) {
            double gx = 0;
            double gy = 0;
            gradient(wrap(i0 + di, cells), wrap(j0 + dj, cells), seed, gx, gy);
            corner[dj][di] = gx * (fx - di) + gy * (fy - dj);
        }
    // The fade curve is flat at 0 and 1, so slopes match across cell borders.
    const double sx = fade(fx);
    const double sy = fade(fy);
    const double top = corner[0][0] + sx * (corner[0][1] - corner[0][0]);
    const double bottom = corner[1][0] + sx * (corner[1][1] - corner[1][0]);
    // Unit gradients reach about 0.707 at most; the square root of 2 stretches that to about 1.
    return 1.41421356 * (top + sy * (bottom - top));
}

double tiling_fractal(double x, double y, int size, int cells, int octaves, double persistence,
                      std::uint32_t seed) {
    double sum = 0;
    double weight = 1;
    double total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        const double scale = static_cast<double>(cells) / size;
        // With size 128 and 3 cells, x = 128 lands on 3, which wraps to 0; doubling cells keeps
        // the period whole.
        sum += weight * tiling_noise(x * scale, y * scale, cells, seed + 101u * octave);
        total += weight;
        weight *= persistence;
        cells *= 2;
    }
    // Four layers at persistence 0.5 weigh 1.875 together; dividing keeps the range of a single
    // layer.
    return sum / total;
}
