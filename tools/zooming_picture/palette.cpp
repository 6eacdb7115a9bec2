/*
 * Builds the fixed palette and maps shaded samples back to colour numbers. make_palette lays the
 * material ramps end to end and samples each curve into the dac table; afterwards on_ramp picks an
 * entry inside one material's run, while nearest searches the picture's whole range for blends of
 * materials.
 */
#include "palette.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "nearest_colour.h"
#include "ordered_dither.h"

Rgb Ramp::at(double t) const {
    const double clamped = std::clamp(t, 0.0, 1.0) * double(keys.size() - 1);
    // t = 1 would index past the last segment, so it is held there: with five keys, i = 3 and f =
    // 1 give the last key. The ramp needs at least two keys.
    const auto i = std::min(std::size_t(clamped), keys.size() - 2);
    const double f = clamped - double(i);
    const Rgb& a = keys[i];
    const Rgb& b = keys[i + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

namespace {

std::uint8_t dac_value(double v) {
    return std::uint8_t(std::clamp(std::lround(v), 0L, 63L));
}

void set_grey(Palette& p, int colour, std::uint8_t grey) {
    p.dac[std::size_t(colour)] = {grey, grey, grey};
}

}  // namespace

int Palette::on_ramp(Material m, double t, int x, int y) const {
    const Ramp& ramp = ramps[m];
    // Fractional place on the ramp: navy has 14 entries from colour 1, so t = 0.5 gives 6.5,
    // between colours 7 and 8.
    const double position = std::clamp(t, 0.0, 1.0) * (ramp.count - 1);
    return ramp.first + dithered_step(position, x, y, ramp.count);
}

int Palette::nearest(Rgb c) const {
    return nearest_colour(dac, picture_first_colour, picture_last_colour, c.r, c.g, c.b);
}

Palette make_palette() {
    Palette p;
    struct Plan {
        Material material;
        int count;
        std::vector<Rgb> keys;
    };
    const Plan plans[] = {
        {navy, 14, {{1, 2, 6}, {3, 5, 14}, {6, 10, 23}, {10, 17, 33}, {17, 27, 44}}},
        {steel, 13, {{5, 6, 9}, {15, 17, 22}, {29, 32, 37}, {44, 47, 51}, {60, 61, 63}}},
        {brass,
         20,
         {{8, 4, 1}, {21, 11, 3}, {37, 23, 7}, {51, 37, 13}, {60, 51, 26}, {63, 62, 48}}},
        {cream, 14, {{28, 24, 17}, {42, 38, 29}, {52, 49, 40}, {59, 57, 49}, {63, 62, 58}}},
        {blued, 10, {{1, 2, 5}, {3, 6, 16}, {8, 16, 35}, {18, 32, 53}, {42, 53, 63}}},
        {ruby, 8, {{10, 0, 2}, {28, 2, 7}, {46, 7, 13}, {60, 24, 28}, {63, 50, 52}}},
    };
    int next = picture_first_colour;
    for (const Plan& plan : plans) {
        // Numbers follow the order of plans while lookup goes by material, so navy gets 1..14,
        // steel 15..27 and brass 28..47.
        Ramp& ramp = p.ramps[plan.material];
        ramp.first = next;
        ramp.count = plan.count;
        ramp.keys = plan.keys;
        for (int i = 0; i < plan.count; ++i) {
            const Rgb c = ramp.at(double(i) / (plan.count - 1));
            p.dac[std::size_t(next + i)] = {dac_value(c.r), dac_value(c.g), dac_value(c.b)};
        }
        next += plan.count;
    }
    // The counts must add up to 79: 14 + 13 + 20 + 14 + 10 + 8.
    if (next != picture_last_colour + 1) throw std::logic_error("ramps must fill colours 1..79");
    set_grey(p, 252, 17);
    set_grey(p, 253, 22);
    set_grey(p, 254, 31);
    set_grey(p, 255, 63);
    return p;
}
