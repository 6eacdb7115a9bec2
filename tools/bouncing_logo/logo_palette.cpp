/*
 * Fills the palette from fixed colours and interpolated ramps, all in 6-bit DAC units. Value
 * initialisation leaves entry 0 black.
 */
#include "logo_palette.h"

#include <cmath>

namespace {

std::uint8_t mix(int a, int b, double t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

// Colours first..last along a line between two ends; curve bends the spacing.
void ramp(DacPalette& p, int first, int last, DacColour from, DacColour to, double curve) {
    for (int i = first; i <= last; ++i) {
        // Needs last above first, or the division is by zero. A curve of 1 spaces the colours
        // evenly.
        const double t = std::pow(static_cast<double>(i - first) / (last - first), curve);
        p[static_cast<std::size_t>(i)] = {mix(from[0], to[0], t), mix(from[1], to[1], t),
                                          mix(from[2], to[2], t)};
    }
}

}  // namespace

DacPalette logo_palette() {
    DacPalette p{};
    p[1] = {20, 2, 1};
    p[2] = {34, 5, 2};
    p[3] = {48, 14, 3};
    p[4] = {58, 28, 4};
    p[5] = {63, 44, 10};
    ramp(p, green_first, green_last, {3, 12, 4}, {30, 60, 26}, 1.0);
    for (int i = water_first; i <= water_last; ++i) {
        // Deep blue first, then green rises faster than red towards cyan.
        const double t = static_cast<double>(i - water_first) / (water_last - water_first);
        auto& c = p[static_cast<std::size_t>(i)];
        // Halfway, at entry 18, t is 0.5: red 6.75 rounds to 7, green 26.4 to 26 and blue 48.1 to
        // 48.
        c = {mix(1, 24, t * t), mix(2, 60, std::pow(t, 1.25)), mix(12, 63, std::sqrt(t))};
    }
    ramp(p, grey_first, grey_last, {20, 20, 20}, {60, 60, 60}, 1.0);
    p[panel_background] = {14, 20, 14};
    p[panel_upper_left] = {11, 16, 11};
    p[panel_main] = {17, 24, 17};
    p[panel_overlap] = {16, 22, 16};
    // Covers text_ink, entry 255, so lettering in that ink shows white.
    for (int i = 36; i < 256; ++i) p[static_cast<std::size_t>(i)] = {63, 63, 63};
    return p;
}
