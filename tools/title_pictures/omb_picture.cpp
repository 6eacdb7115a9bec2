// "OMB presents": chrome letters over a sunset sky with a banded sun and a chequered floor
// running to the horizon.
#include <cmath>

#include "lettering.h"
#include "pictures.h"
#include "shading.h"
#include "smoothstep.h"

namespace {

constexpr double kHorizonV = 150;
constexpr double kSunU = 160, kSunRadius = 84;
// Floor perspective: a point at depth z appears kFocal * kCameraHeight / z = 374 / z units below
// the horizon.
constexpr double kCameraHeight = 2.2, kFocal = 170;

struct Ramps {
    int sky, sun, tile_lit, tile_dark, chrome, glow, star;
};

// The ramps ask for 48 + 24 + 32 + 32 + 64 + 32 + 16 = 248 entries, close to the limit of an 8-bit
// index.
Ramps plan_palette(Palette& p) {
    Ramps r{};
    r.sky = p.add_ramp(48,
                       {{0.0, {1, 1, 9}},
                        {0.35, {8, 3, 23}},
                        {0.62, {24, 6, 35}},
                        {0.82, {45, 11, 36}},
                        {0.93, {60, 27, 28}},
                        {1.0, {63, 45, 26}}},
                       true);
    r.sun = p.add_ramp(24, {{0.0, {63, 61, 34}}, {0.45, {63, 42, 22}}, {1.0, {61, 14, 38}}}, true);
    r.tile_lit =
        p.add_ramp(32, {{0.0, {24, 14, 48}}, {0.6, {44, 20, 44}}, {1.0, {60, 30, 32}}}, true);
    r.tile_dark = p.add_ramp(32, {{0.0, {2, 1, 9}}, {0.6, {24, 8, 30}}, {1.0, {56, 25, 32}}}, true);
    r.chrome = p.add_ramp(64, {{0.0, {3, 5, 18}},
                               {0.28, {12, 24, 50}},
                               {0.47, {42, 54, 63}},
                               {0.495, {63, 63, 63}},
                               {0.505, {14, 7, 4}},
                               {0.65, {31, 16, 6}},
                               {0.82, {51, 35, 14}},
                               {1.0, {63, 57, 38}}});
    r.glow = p.add_ramp(
        32, {{0.0, {8, 2, 22}}, {0.45, {18, 26, 60}}, {0.75, {36, 52, 63}}, {1.0, {63, 63, 63}}},
        true);
    r.star = p.add_ramp(16, {{0.0, {14, 10, 32}}, {1.0, {63, 63, 63}}});
    return r;
}

// Box-filtered chequer: 1 on lit tiles, 0 on dark ones, grey where the tiles get too small.
double chequer(double x, double z, double wx, double wz) {
    auto edge = [](double p, double w) {
        auto tri = [](double q) { return std::abs(q - std::floor(q) - 0.5); };
        // The difference of a triangle wave across the footprint is the average of a square wave
        // over it: 1 or -1 inside a tile, near 0 once w spans many tiles. w must be above zero.
        return 2 * (tri((p - 0.5 * w) * 0.5) - tri((p + 0.5 * w) * 0.5)) / w;
    };
    // Equal signs give 0 and opposite signs 1, so (0.5, 0.5) is dark and (1.5, 0.5) is lit.
    return 0.5 - 0.5 * edge(x, wx) * edge(z, wz);
}

}  // namespace

Picture make_omb_picture(const FontFiles& fonts) {
    Picture pic;
    Ramps r = plan_palette(pic.palette);
    const Palette& pal = pic.palette;

    Font sans(fonts.sans_bold);
    TextLayout logo{.em = 106, .shear = 0.16, .tracking = 3, .centre_u = 160, .baseline_v = 142};
    Field logo_cover = set_text(sans, "OMB", logo);
    Field logo_in = inside_distance(logo_cover);
    Field logo_out = outside_distance(logo_cover);
    // Top and bottom of the chrome gradient. The 142 and 106 repeat the logo's baseline and size
    // and have to change with them.
    const double logo_top = 142 - 0.73 * 106, logo_bottom = 142;

    TextLayout small{.em = 21, .shear = 0.16, .tracking = 1.6, .centre_u = 160, .baseline_v = 197};
    Field small_cover = set_text(sans, "presents", small);
    Field small_out = outside_distance(small_cover);

    std::vector<Star> stars = make_stars(110, 0, 0, 320, 110, 1994);

    auto sky = [&](double u, double v) -> Sample {
        double t = v / kHorizonV;
        double du = (u - kSunU), dv = (v - kHorizonV);
        // Vertical distance counts double, so the glow spreads wider than it is high.
        double near_sun = std::exp(-std::sqrt(du * du + dv * dv * 4) / 90.0);
        // Holds the upper sky dark: halfway down, t is about 0.33 where it was 0.5. The glow then
        // moves t part of the way to 1 and cannot overshoot it.
        t = std::pow(t, 1.6);
        t = t + (1 - t) * 0.35 * near_sun;
        Sample s{pal.ramp(r.sky).at(t), r.sky, t};
        // Sun: a disc on the horizon, cut into bars that thicken towards the bottom.
        double dist = std::sqrt(du * du + dv * dv);
        if (dist < kSunRadius) {
            double rise = -dv / kSunRadius;  // 1 at the top of the disc, 0 at the horizon
            double bar = std::fmod(rise * 9.0, 1.0);
            double gap = 0.62 * (1 - rise) - 0.05;
            // `gap` is the share of each band left as sky, and it grows towards the horizon. At
            // rise 0.1 the bar value 0.9 beats 0.51 and the sun shows; at 0.05, 0.45 is under 0.54
            // and the sky does. Above 0.72 the disc is whole.
            if (rise > 0.72 || bar > gap) {
                double st = 1 - rise;
                s = {pal.ramp(r.sun).at(st), r.sun, st};
            }
        }
        double star = starlight(stars, u, v) * (1 - smoothstep(0.15, 0.55, t));
        if (star > 0.02) s = {mix(s.colour, pal.ramp(r.star).at(1), star), -1, 0};
        return s;
    };

    auto floor = [&](double u, double v) -> Sample {
        double dv = v - kHorizonV;
        // Sample rows lie at 0.15 + 0.3k, so dv is at least 0.15 and the division is defined. At
        // dv = 22 the depth is 17.
        double z = kFocal * kCameraHeight / dv;
        double x = (u - kSunU) * kCameraHeight / dv;
        // Footprint of one sub-sample on the floor, for the chequer's filter.
        double wz = z * z / (kFocal * kCameraHeight) * kSampleDy * 2.5;
        double wx = kCameraHeight / dv * kSampleDx * 2.5;
        double c = chequer(x + 0.5, z + 0.35, std::max(wx, 1e-4), std::max(wz, 1e-4));
        // Both tile ramps are read at the same fog value, about 0.63 at depth 16, and their far
        // ends are close in colour, so the pattern fades towards the horizon.
        double fog = 1 - std::exp(-z / 16.0);
        Colour lit = pal.ramp(r.tile_lit).at(fog), dark = pal.ramp(r.tile_dark).at(fog);
        // Samples wholly in one tile keep their ramp tag and can be dithered; only those across an
        // edge are blended.
        if (c > 0.999) return {lit, r.tile_lit, fog};
        if (c < 0.001) return {dark, r.tile_dark, fog};
        return {mix(dark, lit, c), -1, 0};
    };

    auto chrome = [&](double v, int sx, int sy) -> Colour {
        Normal n = bevel_normal(logo_in, sx, sy, 5.0);
        double y = (v - logo_top) / (logo_bottom - logo_top);
        // Halfway up a level part of a letter e is 0.5, the sharp white-to-brown break in the
        // ramp. Tilted bevel normals shift the reading up or down.
        double e = 0.08 + 0.84 * y + 0.5 * n.v + 0.08 * n.u;
        Colour c = pal.ramp(r.chrome).at(e);
        // Light from the upper left.
        double lu = -0.45, lv = -0.6, lz = 0.66;
        double hu = lu, hv = lv, hz = lz + 1;
        double hl = std::sqrt(hu * hu + hv * hv + hz * hz);
        double specular = std::pow(std::max(0.0, (n.u * hu + n.v * hv + n.z * hz) / hl), 24.0);
        c = mix(c, {63, 63, 63}, 0.85 * specular);
        // A dark seam where the bevel meets the outline.
        double rim = 1 - smoothstep(0.0, 0.7, logo_in.at(sx, sy));
        return mix(c, {2, 1, 8}, 0.7 * rim);
    };

    Shader shade = [&](double u, double v, int sx, int sy) -> Sample {
        // The horizon row splits the two: the floor divides by the distance below it, and the
        // sun's bars need a height that is not negative.
        Sample s = v < kHorizonV ? sky(u, v) : floor(u, v);

        // Drop shadow of the logo, down and to the right.
        double shadow_d = logo_out.sample(u - 5, v - 6);
        double shadow = 0.65 * (1 - smoothstep(0.0, 5.0, shadow_d));
        if (shadow > 0.005) s = {s.colour * (1 - shadow), -1, 0};

        // "presents": a glowing line of text with thin rules either side.
        double sd = small_out.at(sx, sy);
        double rule_v = 197 - 7.5;
        double rule = 0;
        for (double side : {-1.0, 1.0}) {
            double from = 160 + side * 64, to = 160 + side * 150;
            // Runs 0 to 1 outwards on both sides; on the left `to - from` is negative, which
            // mirrors it. The left rule goes from u = 96 to 10, the right from 224 to 310.
            double along = (u - from) / (to - from);
            if (along > 0 && along < 1) {
                // The sine brings the rule to nothing at both ends, and the second factor shifts
                // its brightest part towards the text.
                double fade = std::sin(along * 3.14159265) * (1 - along * 0.6);
                rule = std::max(rule, fade * std::exp(-std::abs(v - rule_v) / 0.55));
            }
        }
        // Letters and rules share one glow. Taking the larger keeps it from doubling where they
        // meet.
        double halo = std::max(0.8 * std::exp(-sd / 2.6), rule);
        if (halo > 0.01) {
            double t = 0.35 + 0.45 * halo;
            s = {mix(s.colour, pal.ramp(r.glow).at(t), std::min(1.0, halo * 1.1)), -1, 0};
        }
        double core = small_cover.at(sx, sy);
        // Only the brightest part of a rule gets a white core: 0.6 adds 0.2, and anything up to
        // 0.5 stays plain glow.
        if (rule > 0.5) core = std::max(core, (rule - 0.5) * 2);
        if (core > 0) s = {mix(s.colour, pal.ramp(r.glow).at(1.0), core), -1, 0};

        // The logo: dark outline, then the chrome face.
        double od = logo_out.at(sx, sy);
        // Painted under the letters, so the chrome's soft edge blends into the dark outline and
        // not into the sky.
        double outline = 1 - smoothstep(1.3, 2.1, od);
        if (outline > 0) s = {mix(s.colour, {2, 1, 8}, outline), -1, 0};
        double cover = logo_cover.at(sx, sy);
        if (cover > 0) s = {mix(s.colour, chrome(v, sx, sy), cover), -1, 0};

        double g = glint(u, v, 47, 74, 16) + glint(u, v, 281, 70, 12);
        if (g > 0.01) s = {mix(s.colour, {63, 63, 63}, std::min(g, 1.0)), -1, 0};
        return s;
    };

    // All captured fields and stars are still alive here, as rendering completes within this call.
    pic.pixels = render_picture(pal, shade);
    return pic;
}
