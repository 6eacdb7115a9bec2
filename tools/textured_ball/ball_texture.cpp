/*
 * Makes the texture from one field of noise. Each pixel first gets a height, a sorted copy of the
 * heights then yields the sea level, and a second pass picks a shade by the distance below or
 * above that level. The level depends on the whole picture, so no pixel can be coloured before all
 * heights are known.
 */
#include "ball_texture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tiling_noise.h"

namespace {

constexpr int size = 128;

// The palette's hues in order, from deep blue through teal and green to olive.
constexpr std::array<std::uint8_t, 9> sea_shades = {1, 12, 3, 24, 11, 9, 27, 7, 18};
constexpr std::array<std::uint8_t, 18> land_shades = {19, 10, 21, 2,  15, 4,  8,  16, 23,
                                                      5,  14, 17, 13, 6,  28, 20, 26, 29};

// Share of the surface under water.
constexpr double sea_share = 0.52;

double height_at(int x, int y) {
    // Warping the lattice coordinates by a second, smoother field bends the
    // coastlines into less grid-like shapes.
    const double warp_x = 14.0 * tiling_fractal(x, y, size, 2, 3, 0.5, 7001u);
    const double warp_y = 14.0 * tiling_fractal(x, y, size, 2, 3, 0.5, 7919u);
    // Both warps repeat every 128 pixels, so the shifted point moves by whole periods and the
    // edges still meet.
    return tiling_fractal(x + warp_x, y + warp_y, size, 3, 4, 0.5, 1234u);
}

template <std::size_t n>
std::uint8_t pick(const std::array<std::uint8_t, n>& shades, double t) {
    // The highest point has t = 1, which for 18 shades gives 18; the clamp brings it back to 17.
    const int i = std::clamp(static_cast<int>(t * n), 0, static_cast<int>(n) - 1);
    return shades[static_cast<std::size_t>(i)];
}

}  // namespace

IndexedPicture make_ball_texture() {
    std::vector<double> height(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            height[static_cast<std::size_t>(y * size + x)] = height_at(x, y);

    std::vector<double> sorted = height;
    std::sort(sorted.begin(), sorted.end());
    const double lowest = sorted.front();
    const double highest = sorted.back();
    // The index is 0.52 x 16383, cut to 8519, so about 52% of the pixels lie lower.
    const double sea_level =
        sorted[static_cast<std::size_t>(sea_share * static_cast<double>(sorted.size() - 1))];

    IndexedPicture picture{size, size, std::vector<std::uint8_t>(size * size)};
    for (std::size_t i = 0; i < height.size(); ++i) {
        const double h = height[i];
        if (h < sea_level) {
            // A height below sea_level proves that lowest is too, so the divisor is positive.
            // Depth 0.5 gives t = 0.38, index 3 and shade 24.
            const double depth = (sea_level - h) / (sea_level - lowest);
            picture.pixels[i] = pick(sea_shades, 1.0 - std::pow(depth, 0.7));
        } else {
            const double rise = (h - sea_level) / (highest - sea_level);
            picture.pixels[i] = pick(land_shades, std::pow(rise, 0.8));
        }
    }
    return picture;
}
