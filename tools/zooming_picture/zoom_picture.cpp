/*
 * Renders the seamless picture by shading points instead of drawing shapes. For each of a pixel's
 * 16 sample points, shade asks the clock, the jewels, the gear and the ground in that order; the
 * first that covers the point answers with a material and a position t on its ramp. Shapes
 * crossing the tile's border are placed through from_nearest, which makes opposite edges match. A
 * pixel whose samples share a material is dithered on that ramp, and a mixed one is averaged in
 * RGB and matched to the nearest colour.
 */
#include "zoom_picture.h"

#include <array>
#include <cmath>
#include <optional>

#include "geometry.h"
#include "lettering.h"
#include "smoothstep.h"

namespace {

// The scene's 320 x 282 screen is shown at 4:3, so a pixel is 320 * 3 / (282 * 4) =
// 960 / 1128 as tall as it is wide. Shapes are drawn in display
// units (one unit = one pixel's width) so that the clock comes out round on screen.
constexpr double pixel_height = 960.0 / 1128.0;
constexpr double tile_wide = picture_size;
constexpr double tile_high = picture_size * pixel_height;
constexpr int subsamples = 4;

const V2 clock_centre = {tile_wide / 2, tile_high / 2};
const V2 shadow_offset = {4.0, 5.0};  // light from the top left
const V2 light_2d = {-0.6, -0.8};     // towards the light, in the picture plane
const V3 light_3d = normalised({-0.5, -0.65, 0.58});
// Light direction plus the viewer's (0, 0, 1), hence 0.58 + 1 = 1.58. It must change together with
// light_3d.
const V3 half_vector = normalised({-0.5, -0.65, 1.58});

constexpr double bezel_outer = 95, bezel_inner = 80;
constexpr double gear_root = 43, gear_tip = 50, gear_rim = 33, gear_hub = 13;
constexpr int gear_teeth = 16;

struct Sample {
    Material material;
    double t;
};

// The offset from the nearest periodic copy of `centre` to p.
V2 from_nearest(V2 p, V2 centre) {
    // Taking off the nearest whole number of tiles leaves an offset within half a tile: p.x = 250
    // seen from a centre at 0 becomes 250 - 256 = -6. A shape centred on a corner thus shows up at
    // all four.
    V2 d = p - centre;
    d.x -= tile_wide * std::round(d.x / tile_wide);
    d.y -= tile_high * std::round(d.y / tile_high);
    return d;
}

double specular(V3 n, double power) {
    return std::pow(std::max(0.0, dot(n, half_vector)), power);
}

// Lit sphere cap of radius `radius` at offset d.
double sphere_light(V2 d, double radius) {
    const double x = d.x / radius, y = d.y / radius;
    const V3 n = {x, y, std::sqrt(std::max(0.0, 1 - x * x - y * y))};
    // Translucent stones glow on the side away from the light.
    const double glow = 0.3 * std::max(0.0, -(x * light_2d.x + y * light_2d.y)) * (1 - n.z);
    return 0.12 + 0.55 * std::max(0.0, dot(n, light_3d)) + 0.6 * specular(n, 40) + glow;
}

// A ring seen as a rounded profile: s = 0 at its inner edge, 1 at its outer edge.
double ring_light(V2 d, double s, double spec_power) {
    const double r = length(d);
    // The profile tilts towards the centre at s = 0, is level at s = 0.5 and tilts outwards at s =
    // 1; the factor 0.85 keeps the root below well above zero. d must not be zero, since r divides
    // it.
    const double radial = -std::cos(pi * s) * 0.85;
    const V3 n = {d.x / r * radial, d.y / r * radial, std::sqrt(1 - radial * radial)};
    return 0.1 + 0.65 * std::max(0.0, dot(n, light_3d)) + 0.5 * specular(n, spec_power);
}

// --- Ground: quilted navy cushions with a glow around each clock ------------------------

double gear_outline(V2 g);

double shadow_at(V2 p) {
    const V2 s = p - shadow_offset;
    const double clock =
        1 - smoothstep(bezel_outer - 3, bezel_outer + 6, length(from_nearest(s, clock_centre)));
    const double gear = 1 - smoothstep(-4, 5, gear_outline(from_nearest(s, {0, 0})));
    return std::max(clock, gear);
}

Sample ground(V2 p) {
    const double px = p.x, py = p.y / pixel_height;  // in picture pixels, period 256
    // Moving 256 pixels along either axis changes u and v by 8, a whole number, so the cushion
    // pattern meets itself at the tile's borders.
    const double u = (px + py) / 32, v = (px - py) / 32;
    const double fu = u - std::floor(u), fv = v - std::floor(v);
    const double height = std::sin(pi * fu) * std::sin(pi * fv);
    const double facing = std::cos(pi * fu) * std::sin(pi * fv);
    const double d = length(from_nearest(p, clock_centre));
    const double glow = std::exp(-std::max(0.0, d - bezel_outer) / 40);
    double t = 0.10 + 0.42 * glow + (0.10 + 0.08 * glow) * facing + 0.07 * std::sqrt(height);
    t *= 1 - 0.65 * shadow_at(p);
    return {navy, t};
}

// --- Corner gear ----------------------------------------------------------------------

// Signed distance-like field of the gear's outer edge: negative inside.
double gear_outline(V2 g) {
    const double r = length(g);
    const double theta = std::atan2(g.y, g.x);
    // Flat tooth tips where the cosine is at least 0.45 (radius 50), flat gaps where it is at most
    // -0.1 (radius 43), sloping flanks between.
    const double tooth = std::clamp((std::cos(gear_teeth * theta) + 0.1) / 0.55, 0.0, 1.0);
    return r - (gear_root + (gear_tip - gear_root) * tooth);
}

// Negative inside the cut-outs between the spokes and in the axle hole.
double gear_holes(V2 g) {
    const double r = length(g);
    const double theta = std::atan2(g.y, g.x) + pi / 12;
    const double sector = pi / 3;
    const double off_axis = theta - sector * std::round(theta / sector);
    // off_axis is the angle to the nearest of six spoke axes. Its distance is subtracted from 4.5,
    // so the value is positive on a spoke and makes it 9 units wide.
    const double spoke_side = 4.5 - std::abs(std::sin(off_axis)) * r;
    const double window = std::max({r - gear_rim, gear_hub - r, spoke_side});
    return std::min(window, r - 4.5);
}

double gear_field(V2 g) {
    return std::max(gear_outline(g), -gear_holes(g));
}

std::optional<Sample> gear(V2 p) {
    const V2 g = from_nearest(p, {0, 0});
    const double f = gear_field(g);
    if (f > 0) {
        // A hole in the gear shows a dark recess, not the lit ground; past the outline, shade
        // falls through to the ground.
        if (gear_outline(g) < 0) return Sample{navy, 0.03 + 0.04 * smoothstep(0, 3, f)};
        return std::nullopt;
    }
    constexpr double e = 0.05;
    const V2 grad = {(gear_field(g + V2{e, 0}) - gear_field(g - V2{e, 0})) / (2 * e),
                     (gear_field(g + V2{0, e}) - gear_field(g - V2{0, e})) / (2 * e)};
    const double grad_length = std::max(1e-6, length(grad));
    // The field climbs faster on tooth flanks than on round edges, so dividing by the gradient
    // gives an approximate distance in display units and a more even bevel width.
    const double edge_distance = -f / grad_length;
    const double r = length(g);
    const double theta = std::atan2(g.y, g.x);
    // Turned steel: a sheen that follows the angle, with fine concentric turning marks.
    double t = 0.48 + 0.22 * std::cos(2 * (theta + 0.9)) + 0.03 * std::cos(2 * pi * r / 1.7);
    if (std::abs(r - 38) < 0.7 || std::abs(r - 8.5) < 0.6) t -= 0.28;
    const double bevel = 1 - smoothstep(0.4, 2.2, edge_distance);
    // The gradient points out of the metal, so an edge facing the light gets 1 and the opposite
    // edge 0.
    const double edge_light = 0.5 + 0.5 * dot(grad * (1 / grad_length), light_2d);
    t = t * (1 - bevel) + (0.08 + 0.85 * edge_light) * bevel;
    return Sample{steel, t};
}

// --- Ruby jewels in brass settings on the edges' midpoints ----------------------------

std::optional<Sample> jewel(V2 p, V2 centre, double stone, double setting) {
    const V2 d = from_nearest(p, centre);
    const double r = length(d);
    if (r < stone) return Sample{ruby, sphere_light(d, stone)};
    if (r < setting) return Sample{brass, ring_light(d, (r - stone) / (setting - stone), 25)};
    return std::nullopt;
}

// --- The clock ------------------------------------------------------------------------

struct Dial {
    TextMask numerals[12];
    TextMask maker;
    TextMask motto;
};

const char* const roman[12] = {"XII", "I",   "II",   "III", "IIII", "V",
                               "VI",  "VII", "VIII", "IX",  "X",    "XI"};

Dial make_dial(const std::string& font) {
    auto n = [&](int h) { return TextMask(font, roman[h], 9.5); };
    return {{n(0), n(1), n(2), n(3), n(4), n(5), n(6), n(7), n(8), n(9), n(10), n(11)},
            TextMask(font, "OMB", 8),
            TextMask(font, "LATE AGAIN", 4.2)};
}

// Clockwise from twelve, in radians.
double clock_angle(V2 c) {
    // y runs downwards, so c = (1, 0) gives pi / 2, three o'clock. The range is -pi..pi, which
    // makes the hours after six negative.
    return std::atan2(c.x, -c.y);
}

double ink_of_dial(const Dial& dial, V2 c, double r, double a) {
    double ink = 0;
    auto ring = [&](double radius, double half) {
        if (std::abs(r - radius) < half) ink = 1;
    };
    ring(75.2, 0.4);
    ring(70.2, 0.4);
    ring(51.6, 0.5);
    ring(49.4, 0.3);
    if (r > 70.2 && r < 75.2) {
        const double minute = std::round(a / (2 * pi / 60));
        const double across = std::abs(a - minute * 2 * pi / 60) * r;
        if (across < 0.38) ink = 1;
    }
    // Runs from -6 to 6. Nine o'clock has a = -pi / 2 and hour = -3, which the + 12 and % 12 below
    // turn into index 9, IX.
    const double hour = std::round(a / (2 * pi / 12));
    const double hour_across = std::abs(a - hour * 2 * pi / 12) * r;
    if (r > 68.5 && r < 76 && hour_across < 1.1) ink = 1;
    // Numerals stand on the dial with their feet towards the centre.
    const int h = (int(hour) + 12) % 12;
    const double ha = hour * 2 * pi / 12;
    const V2 up = {std::sin(ha), -std::cos(ha)};
    const V2 right = {std::cos(ha), std::sin(ha)};
    const V2 local = c - up * 61.0;
    ink = std::max(ink, dial.numerals[h].coverage(dot(local, right), -dot(local, up)));
    ink = std::max(ink, dial.maker.coverage(c.x, c.y + 25));
    ink = std::max(ink, dial.motto.coverage(c.x, c.y - 27));
    return ink;
}

// Plain cartouches behind the two lines of text, so the guilloché does not cross them.
bool in_cartouche(const Dial& dial, V2 c) {
    auto inside = [&](const TextMask& m, double y) {
        // dx is 0 within the text's own width, so the shape is a bar with rounded ends, 2.5 units
        // clear of the ink above and below.
        const double dx = std::max(0.0, std::abs(c.x) - m.half_width());
        const double dy = std::abs(c.y - y);
        return std::hypot(dx, dy) < m.half_height() + 2.5;
    };
    return inside(dial.maker, -25) || inside(dial.motto, 27);
}

double guilloche(V2 c, double r) {
    const double theta = std::atan2(c.y, c.x);
    // Two sets of rings whose radii swing 7% in opposite directions twelve times a turn; their sum
    // gives the woven pattern, within -1..1.
    const double rho1 = r * (1 + 0.07 * std::sin(12 * theta));
    const double rho2 = r * (1 - 0.07 * std::sin(12 * theta));
    return 0.5 * (std::cos(2 * pi * rho1 / 4.6) + std::cos(2 * pi * rho2 / 4.6));
}

double dial_tone(const Dial& dial, V2 c, double r) {
    double t = 0.80;
    if (r < 49 && !in_cartouche(dial, c)) t = 0.68 + 0.17 * guilloche(c, r);
    // The bezel's shadow on the dial's upper left, and a darker rim all round.
    t -= 0.32 * smoothstep(bezel_inner - 5, bezel_inner + 4, length(c + light_2d * 6));
    t -= 0.12 * smoothstep(68, bezel_inner, r);
    // A faint reflection of the glass.
    const double facing = dot(c * (1 / bezel_inner), V2{-0.7071, -0.7071});
    t += 0.07 * smoothstep(0.35, 0.85, facing) * (1 - smoothstep(66, 78, r));
    return t;
}

struct Hand {
    double angle;  // clockwise from twelve
    double length;
    double width;  // half width at the leaf's widest
};

// Hour 10:09:37, the minute and second to match: late, again.
const Hand hour_hand = {2 * pi * (10 + 9.6 / 60) / 12, 42, 4.2};
// The three angles describe one moment and must be changed together: 37 seconds turn the second
// hand to 222 degrees and put the minute hand at 9.62 minutes, about 57.7 degrees.
const Hand minute_hand = {2 * pi * (9 + 37.0 / 60) / 60, 67, 3.3};
const double second_angle = 2 * pi * 37 / 60;

// Across-position relative to the half width at that point, or nothing outside the hand.
std::optional<double> hand_across(const Hand& h, V2 c, V2& side) {
    const V2 along_dir = {std::sin(h.angle), -std::cos(h.angle)};
    const V2 across_dir = {std::cos(h.angle), std::sin(h.angle)};
    const double along = dot(c, along_dir), across = dot(c, across_dir);
    if (along < 0 || along > h.length) return std::nullopt;
    const double u = along / h.length;
    // The sine shapes the leaf and falls to 0 at both ends, so the linear term keeps a neck 1.6
    // units to each side at the pivot.
    const double half = std::max(1.6 * (1 - u), h.width * std::pow(std::sin(pi * u), 0.75));
    if (std::abs(across) >= half) return std::nullopt;
    side = across > 0 ? across_dir : across_dir * -1.0;
    return std::abs(across) / half;
}

bool in_second_hand(V2 c) {
    const V2 along_dir = {std::sin(second_angle), -std::cos(second_angle)};
    const V2 across_dir = {std::cos(second_angle), std::sin(second_angle)};
    const double along = dot(c, along_dir), across = dot(c, across_dir);
    if (along > -19 && along < 73 && std::abs(across) < 0.75) return true;
    return length(c - along_dir * -14.0) < 3.6;
}

std::optional<Sample> hands(V2 c) {
    // The order of the tests is the stacking order, from the pin at the top down to the hour hand,
    // because the first match returns.
    if (length(c) < 2.2) return Sample{blued, 0.08};
    if (length(c) < 3.4) return Sample{ruby, sphere_light(c, 3.4)};
    if (in_second_hand(c)) {
        const V2 across_dir = {std::cos(second_angle), std::sin(second_angle)};
        return Sample{ruby, 0.45 + 0.15 * dot(across_dir, light_2d)};
    }
    if (length(c) < 6) return Sample{brass, sphere_light(c, 6)};
    for (const Hand* h : {&minute_hand, &hour_hand}) {
        V2 side;
        if (const auto q = hand_across(*h, c, side)) {
            // Two facets meeting on a ridge down the middle.
            const V3 n = normalised({side.x * 0.6, side.y * 0.6, 0.8});
            double t = 0.30 + 0.55 * std::max(0.0, dot(n, light_3d)) + 0.4 * specular(n, 12);
            t -= 0.25 * smoothstep(0.75, 1.0, *q);
            return Sample{blued, t};
        }
    }
    return std::nullopt;
}

bool hand_shadow(V2 c) {
    V2 side;
    return in_second_hand(c) || hand_across(minute_hand, c, side) ||
           hand_across(hour_hand, c, side);
}

std::optional<Sample> clock(const Dial& dial, V2 p) {
    // No wrapping needed: the bezel's radius of 95 is smaller than half the tile, 128 by about
    // 109, so the clock stays inside one tile.
    const V2 c = p - clock_centre;
    const double r = length(c);
    if (r >= bezel_outer) return std::nullopt;
    const double a = clock_angle(c);
    if (r >= bezel_inner) {
        const double s = (r - bezel_inner) / (bezel_outer - bezel_inner);
        double t = ring_light(c, std::min(1.0, s * 1.1), 30);
        if (s > 0.16 && s < 0.24) t *= 0.45;        // an engraved line
        // 180 is a whole number, so the cosine matches at a = -pi and a = pi and the ridges have
        // no seam at six o'clock.
        if (s > 0.9) t += 0.1 * std::cos(180 * a);  // knurled edge
        // The inner lip faces the centre, so it is brightest on the side away from the light; this
        // replaces the tone computed above.
        if (s < 0.16) t = 0.25 + 0.5 * (0.5 + 0.5 * dot(c * (-1 / r), light_2d));
        return Sample{brass, t};
    }
    if (const auto hand = hands(c)) return hand;
    double t = dial_tone(dial, c, r);
    if (hand_shadow(c - V2{2.5, 3.2})) t -= 0.22;
    const double ink = ink_of_dial(dial, c, r, a);
    // A yes or no for the sample; smooth letter edges come from averaging the pixel's 16 samples.
    if (ink >= 0.5) return Sample{blued, 0.06};
    return Sample{cream, t};
}

Sample shade(const Dial& dial, V2 p) {
    if (const auto s = clock(dial, p)) return *s;
    if (const auto s = jewel(p, {tile_wide / 2, 0}, 6.5, 9.5)) return *s;
    if (const auto s = jewel(p, {0, tile_high / 2}, 9, 12.5)) return *s;
    if (const auto s = gear(p)) return *s;
    return ground(p);
}

}  // namespace

std::vector<std::uint8_t> render_zoom_picture(const Palette& palette,
                                              const std::string& serif_bold_font) {
    const Dial dial = make_dial(serif_bold_font);
    std::vector<std::uint8_t> pixels(std::size_t(picture_size) * picture_size);
    for (int y = 0; y < picture_size; ++y)
        for (int x = 0; x < picture_size; ++x) {
            std::array<Sample, subsamples * subsamples> samples;
            bool one_material = true;
            for (int j = 0; j < subsamples; ++j)
                for (int i = 0; i < subsamples; ++i) {
                    // Sample centres sit at 0.125, 0.375, 0.625 and 0.875 of the pixel; scaling y
                    // afterwards turns rows into display units.
                    const V2 p = {x + (i + 0.5) / subsamples,
                                  (y + (j + 0.5) / subsamples) * pixel_height};
                    Sample& s = samples[std::size_t(j * subsamples + i)];
                    s = shade(dial, p);
                    one_material = one_material && s.material == samples[0].material;
                }
            int colour;
            if (one_material) {
                double t = 0;
                // Clamped before summing, so an overbright highlight cannot outweigh the other
                // samples.
                for (const Sample& s : samples) t += std::clamp(s.t, 0.0, 1.0);
                colour = palette.on_ramp(samples[0].material, t / samples.size(), x, y);
            } else {
                // Positions on different ramps cannot be averaged, so the samples are mixed as
                // colours, and the result is not dithered.
                Rgb sum;
                for (const Sample& s : samples) {
                    const Rgb c = palette.ramps[s.material].at(s.t);
                    sum.r += c.r, sum.g += c.g, sum.b += c.b;
                }
                const double n = double(samples.size());
                colour = palette.nearest({sum.r / n, sum.g / n, sum.b / n});
            }
            pixels[std::size_t(y) * picture_size + std::size_t(x)] = std::uint8_t(colour);
        }
    return pixels;
}
