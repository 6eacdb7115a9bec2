// "<<< Late Again >>>": a brass wall clock at seven minutes past twelve floating in a night
// sky with light rays behind it, the title in ice chrome across its lower half.
#include <cmath>
#include <string>

#include "lettering.h"
#include "pictures.h"
#include "shading.h"
#include "smoothstep.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Display units. With the outer bezel radius of 90 the clock spans v 10 to 190, so the title,
// whose top is near 184, overlaps its rim.
constexpr double kClockU = 160, kClockV = 100;
constexpr double kFaceRadius = 75, kBezelInner = 77, kBezelOuter = 90;
constexpr double kTitleBaseline = 213, kTitleEm = 40;

struct Ramps {
    int sky, gold, face, ink, red, chrome, glow, star;
};

// The ramps ask for 40 + 48 + 32 + 16 + 8 + 64 + 32 + 12 = 252 entries. Pixels are 8-bit indices,
// so there is little room to lengthen one without shortening another.
Ramps plan_palette(Palette& p) {
    Ramps r{};
    r.sky = p.add_ramp(
        40, {{0.0, {0, 0, 5}}, {0.45, {4, 5, 22}}, {0.8, {12, 16, 42}}, {1.0, {22, 28, 54}}}, true);
    r.gold = p.add_ramp(48,
                        {{0.0, {6, 3, 0}},
                         {0.35, {30, 18, 3}},
                         {0.7, {54, 40, 12}},
                         {0.9, {62, 56, 30}},
                         {1.0, {63, 63, 52}}},
                        true);
    r.face = p.add_ramp(32, {{0.0, {22, 19, 14}}, {0.6, {52, 48, 38}}, {1.0, {63, 62, 56}}}, true);
    r.ink = p.add_ramp(16, {{0.0, {2, 2, 6}}, {0.6, {14, 18, 32}}, {1.0, {36, 42, 56}}});
    r.red = p.add_ramp(8, {{0.0, {24, 2, 2}}, {1.0, {63, 22, 14}}});
    // The jump from white at 0.495 to dark purple at 0.505 is the hard horizon line of the chrome;
    // wider spacing would blur it.
    r.chrome = p.add_ramp(64, {{0.0, {6, 10, 30}},
                               {0.3, {20, 40, 60}},
                               {0.47, {54, 62, 63}},
                               {0.495, {63, 63, 63}},
                               {0.505, {18, 5, 28}},
                               {0.7, {40, 14, 44}},
                               {1.0, {63, 42, 58}}});
    r.glow = p.add_ramp(
        32, {{0.0, {10, 2, 20}}, {0.5, {44, 8, 40}}, {0.8, {63, 30, 52}}, {1.0, {63, 60, 63}}},
        true);
    r.star = p.add_ramp(12, {{0.0, {10, 12, 30}}, {1.0, {63, 63, 63}}});
    return r;
}

// Signed distance to a hand: a blade from the centre tail to the tip, tapering, round-ended.
struct Hand {
    double angle_deg;  // clockwise from twelve
    double length, tail, root_width, tip_width;
};

struct HandHit {
    double distance;  // negative inside
    double across;    // -1..1 from one edge to the other
};

// Works in the hand's own axes: `along` runs from the pivot towards the tip and `perp` across it,
// positive on the anticlockwise side. Both widths must be above zero, since `perp` is divided by
// the half width.
HandHit hand_distance(const Hand& h, double u, double v, double cu, double cv) {
    double a = h.angle_deg * kPi / 180;
    double du = std::sin(a), dv = -std::cos(a);
    double pu = u - cu, pv = v - cv;
    double along = pu * du + pv * dv;
    double perp = pu * dv - pv * du;
    // The taper runs over tail and blade together. For a hand of length 40, tail 6 and widths 7.5
    // to 2.5, along = 17 gives t = 0.5 and a half width of 2.5.
    double t = std::clamp((along + h.tail) / (h.length + h.tail), 0.0, 1.0);
    double half = 0.5 * (h.root_width + (h.tip_width - h.root_width) * t);
    double end = along < -h.tail ? -h.tail - along : (along > h.length ? along - h.length : 0.0);
    // Zero here means the point is within the outline. It is then replaced by minus the distance
    // to the closest side or end, measured square to the axis, so the slant of the taper is
    // ignored.
    double d = std::hypot(std::max(std::abs(perp) - half, 0.0), end);
    if (d == 0) d = -std::min(half - std::abs(perp), std::min(along + h.tail, h.length - along));
    return {d, std::clamp(perp / half, -1.0, 1.0)};
}

// Three "<" left of the title and three ">" right of it, as strokes.
double chevrons_distance(double u, double v, double title_half_width) {
    // Distance from a point to a segment: project onto it, then clamp to its ends, which makes the
    // strokes round-ended. The two end points must differ.
    auto segment = [](double pu, double pv, double au, double av, double bu, double bv) {
        double eu = bu - au, ev = bv - av;
        double t = std::clamp(((pu - au) * eu + (pv - av) * ev) / (eu * eu + ev * ev), 0.0, 1.0);
        return std::hypot(pu - au - eu * t, pv - av - ev * t);
    };
    constexpr double kWide = 6, kHigh = 16, kStroke = 1.25, kPitch = 6.5, kGap = 6;
    const double centre_v = kTitleBaseline - 0.36 * kTitleEm;
    double best = 1e9;
    for (double side : {-1.0, 1.0}) {
        // Mirrored by `side`. Measured outwards from `inner`, the three chevrons occupy 0 to 6,
        // 6.5 to 12.5 and 13 to 19 units.
        double inner = 160 + side * (title_half_width + kGap);
        for (int i = 0; i < 3; ++i) {
            // Tips point outwards, away from the title.
            double tip = inner + side * (kWide + i * kPitch);
            double back = tip - side * kWide;
            best = std::min({best, segment(u, v, tip, centre_v, back, centre_v - kHigh / 2),
                             segment(u, v, tip, centre_v, back, centre_v + kHigh / 2)});
        }
    }
    // Subtracting a constant from the distance to the centre lines fattens them into strokes 2.5
    // units wide and makes the result negative inside.
    return best - kStroke;
}

// Full coverage at -softness, half on the edge itself, none at +softness. Larger values give the
// blurred edges used for shadows.
double coverage_of(double distance, double softness = 0.5) {
    return 1 - smoothstep(-softness, softness, distance);
}

}  // namespace

Picture make_late_again_picture(const FontFiles& fonts) {
    Picture pic;
    // The ramp numbers returned here index this picture's palette only, and the shading lambdas
    // below use them, so the palette has to be planned first.
    Ramps r = plan_palette(pic.palette);
    const Palette& pal = pic.palette;

    Font serif(fonts.serif_bold_italic);
    Font sans(fonts.sans_bold);

    TextLayout title{.em = kTitleEm,
                     .shear = 0.05,
                     .tracking = 0.5,
                     .centre_u = 160,
                     .baseline_v = kTitleBaseline};
    Field title_cover = set_text(serif, "Late Again", title);
    // The inside field shapes the bevel and the dark rim of the letters; the outside one places
    // their outline and drop shadow.
    Field title_in = inside_distance(title_cover);
    Field title_out = outside_distance(title_cover);
    const double title_top = kTitleBaseline - 0.73 * kTitleEm;

    // Half the advance width, from the same layout that sets the title, so the chevrons move along
    // if the size or tracking changes.
    const double title_half_width = 0.5 * text_width(serif, "Late Again", title);
    Field numerals;
    for (int hour = 1; hour <= 12; ++hour) {
        // Thirty degrees per hour, clockwise from twelve. Hour 3 lands at u = 214 with its
        // baseline at 104.7; the extra 4.7 lowers the baseline so that the digits sit about the
        // circle of radius 54 and not on top of it.
        double a = hour * kPi / 6;
        TextLayout n{.em = 13,
                     .shear = 0,
                     .tracking = -0.6,
                     .centre_u = kClockU + 54 * std::sin(a),
                     .baseline_v = kClockV - 54 * std::cos(a) + 4.7};
        Field one = set_text(serif, std::to_string(hour), n);
        // Taking the larger value merges the numerals into one mask without exceeding 1 where two
        // boxes touch.
        for (size_t i = 0; i < one.values.size(); ++i)
            numerals.values[i] = std::max(numerals.values[i], one.values[i]);
    }

    std::vector<Star> stars = make_stars(120, 0, 0, 320, 240, 7);
    // Seven minutes past twelve: 7 x 0.5 = 3.5 degrees for the hour hand and 7 x 6 = 42 for the
    // minute hand. The second hand at 300 degrees shows 50 seconds.
    const Hand hour_hand{3.5, 40, 6, 7.5, 2.5};
    const Hand minute_hand{42, 66, 8, 5.5, 1.6};
    const Hand second_hand{300, 70, 20, 1.3, 0.9};

    auto background = [&](double u, double v) -> Sample {
        double du = u - kClockU, dv = v - kClockV;
        double dist = std::hypot(du, dv);
        // The glow is 0.9 at the rim of the clock and falls to about 0.33 seventy units further
        // out. The next line caps it and dims it by up to 15 percent towards the bottom of the
        // screen.
        double t = 0.9 * std::exp(-(dist - kBezelOuter) / 70.0);
        t = std::min(t, 1.0) * (0.85 + 0.15 * (1 - v / kDisplayHigh));
        // Light rays fanning out from behind the clock.
        double angle = std::atan2(dv, du) + kPi;
        // Twenty wedges of 18 degrees, the second half of each lit. The angle was shifted to start
        // at zero, so the remainder is not negative.
        double wedge = std::fmod(angle / (2 * kPi) * 20 + 0.25, 1.0);
        // Keeps ray edges equally sharp at all radii: at distance 100 one unit is about 0.032 of a
        // wedge. Sample centres lie at odd eighths of a unit across, so u is never exactly 160 and
        // the division is by a nonzero distance.
        double edge = 20 / (2 * kPi * dist);  // one display unit, in wedges
        double ray = smoothstep(0.5 - edge, 0.5 + edge, wedge) *
                     (1 - smoothstep(1.0 - edge, 1.0 + edge, wedge));
        t = std::min(1.0, t + ray * 0.2 * std::exp(-(dist - kBezelOuter) / 90.0));
        Sample s{pal.ramp(r.sky).at(t), r.sky, t};
        // Stars fade out as the glow rises from 0.25 to 0.6, leaving them in the dark parts of the
        // sky.
        double star = starlight(stars, u, v) * (1 - smoothstep(0.25, 0.6, t));
        // Any blend gives up the ramp tag, and with it the dithering of the pixel. The threshold
        // stops invisible traces of starlight from doing that; the similar small limits further
        // down serve the same end.
        if (star > 0.02) s = {mix(s.colour, pal.ramp(r.star).at(1), star), -1, 0};
        // Soft shadow of the clock, cast down and right.
        double sd = std::hypot(du - 6, dv - 7) - kBezelOuter;
        double shadow = 0.7 * (1 - smoothstep(-4, 10, sd));
        if (shadow > 0.005) s = {s.colour * (1 - shadow), -1, 0};
        return s;
    };

    auto bezel = [&](double du, double dv, double dist) -> Sample {
        // A rounded brass ring: the profile rises from the face and falls to the rim.
        double s = (dist - kBezelInner) / (kBezelOuter - kBezelInner);
        // The slope goes from -1.4 at the inner edge through 0 at the crest to 1.4 at the rim.
        // Multiplied by the radial direction it tilts the normal towards the centre, straight at
        // the viewer, then outwards.
        double slope = -std::cos(kPi * s) * 1.4;  // <0: faces inwards, >0: outwards
        double ru = du / dist, rv = dv / dist;
        double nu = slope * ru, nv = slope * rv, nz = 1;
        double len = std::sqrt(nu * nu + nv * nv + nz * nz);
        nu /= len, nv /= len, nz /= len;
        double lu = -0.5, lv = -0.62, lz = 0.6;
        double diffuse = std::max(0.0, nu * lu + nv * lv + nz * lz);
        // The halfway vector between the light and a viewer looking straight on, (0, 0, 1). The
        // closer the normal is to it, the stronger the highlight.
        double hu = lu, hv = lv, hz = lz + 1;
        double hl = std::sqrt(hu * hu + hv * hv + hz * hz);
        double specular = std::pow(std::max(0.0, (nu * hu + nv * hv + nz * hz) / hl), 30);
        // On the crest, where the normal is (0, 0, 1), diffuse is 0.6 and the highlight about
        // 0.04, so t comes to roughly 0.57.
        double t = clamp01(0.12 + 0.72 * diffuse + 0.4 * specular);
        // The sample stays on the gold ramp, so the brass can be dithered.
        return {pal.ramp(r.gold).at(t), r.gold, t};
    };

    auto face = [&](double u, double v, int sx, int sy, double du, double dv, double dist) {
        double t = 0.92 - 0.25 * std::pow(dist / kFaceRadius, 3);
        // The bezel's shadow on the upper left of the face.
        double sd = std::hypot(du + 3.5, dv + 4.2);
        t -= 0.45 * smoothstep(kFaceRadius - 9, kFaceRadius + 1, sd);
        Sample s{pal.ramp(r.face).at(t), r.face, t};

        // Minute and hour marks.
        double angle = std::atan2(du, -dv);
        // Zero at twelve and signed: 15 at three o'clock, -15 at nine. The hour test still holds
        // for negative values, because -15 % 5 is 0.
        double minute = angle / (2 * kPi) * 60;
        double nearest = std::round(minute);
        bool is_hour = static_cast<long>(nearest) % 5 == 0;
        // Turns the angular offset into display units, so marks keep parallel sides. A tenth of a
        // minute at radius 70 is about 0.73 units.
        double arc = std::abs(minute - nearest) * 2 * kPi / 60 * dist;
        double inner = is_hour ? 64 : 69.5;
        double half = is_hour ? 1.3 : 0.45;
        double mark = coverage_of(arc - half, 0.35) * smoothstep(inner - 0.4, inner + 0.4, dist) *
                      (1 - smoothstep(73.6, 74.4, dist));
        Colour ink = pal.ramp(r.ink).at(0.15);
        if (mark > 0) s = {mix(s.colour, ink, mark), -1, 0};
        // The numerals mask lies on the sample grid, so it is read by index and needs no position
        // lookup.
        double num = numerals.at(sx, sy);
        if (num > 0) s = {mix(s.colour, ink, num), -1, 0};

        // Hands, each with its shadow on the dial.
        for (const Hand* h : {&hour_hand, &minute_hand}) {
            // Shifting the lookup point back moves the shadow 2.5 right and 3 down. Both shadows
            // are laid in this first loop, so neither darkens the other hand, which is painted
            // afterwards.
            HandHit shadow = hand_distance(*h, u - 2.5, v - 3.0, kClockU, kClockV);
            double sc = 0.45 * coverage_of(shadow.distance, 1.6);
            if (sc > 0.005) s = {s.colour * (1 - sc), -1, 0};
        }
        for (const Hand* h : {&hour_hand, &minute_hand}) {
            HandHit hit = hand_distance(*h, u, v, kClockU, kClockV);
            double c = coverage_of(hit.distance, 0.45);
            if (c > 0) {
                // A ridge down the middle: the half turned to the light is brighter.
                double lit = 0.5 + 0.45 *
                                       std::copysign(std::sqrt(std::abs(hit.across)), hit.across) *
                                       (h->angle_deg < 180 ? -1 : 1);
                // `lit` runs from 0.05 to 0.95, which maps to 0.185 to 0.815 on the ink ramp. For
                // hands pointing right of vertical the clockwise half is the bright one; the
                // square root makes the change steep at the ridge.
                s = {mix(s.colour, pal.ramp(r.ink).at(0.15 + 0.7 * lit), c), -1, 0};
            }
        }
        // Done after the other two hands, so this shadow falls across them as well as the dial.
        HandHit sec_shadow = hand_distance(second_hand, u - 2.5, v - 3.0, kClockU, kClockV);
        double ssc = 0.35 * coverage_of(sec_shadow.distance, 1.2);
        if (ssc > 0.005) s = {s.colour * (1 - ssc), -1, 0};
        HandHit sec = hand_distance(second_hand, u, v, kClockU, kClockV);
        double sec_c = coverage_of(sec.distance, 0.4);
        // A round counterweight of radius 3.2, 14 units back along the tail, centred near (172.1,
        // 107). The 300 repeats the angle of `second_hand`, so change both together.
        double weight = coverage_of(std::hypot(u - kClockU + 14 * std::sin(300 * kPi / 180),
                                               v - kClockV - 14 * std::cos(300 * kPi / 180)) -
                                        3.2,
                                    0.45);
        // Hand and weight are joined into one coverage before painting, so no blended seam shows
        // where they overlap.
        sec_c = std::max(sec_c, weight);
        if (sec_c > 0) s = {mix(s.colour, pal.ramp(r.red).at(0.8), sec_c), -1, 0};

        // The centre cap, a small brass dome.
        double cd = std::hypot(du, dv);
        if (cd < 5) {
            // Brightest towards the upper left: offsets of (2, 2) give 0.26, while (-2, -2)
            // reaches the clamp at 1.
            double ct = clamp01(0.9 - 0.12 * (du + dv) - 0.02 * cd * cd);
            // Coverage is gone by radius 4.45, so the cut-off at 5 does not clip the soft edge.
            s = {mix(s.colour, pal.ramp(r.gold).at(ct), coverage_of(cd - 4.0, 0.45)), -1, 0};
        }

        // The glass catches the light in a soft band across the upper left;
        // the numerals under it keep their ink, so that all twelve are one colour.
        double band = std::exp(-std::pow((du + dv * 0.9 + 58) / 16.0, 2)) * 0.35 * (1 - num);
        if (band > 0.01) s = {mix(s.colour, {63, 63, 63}, band), -1, 0};
        return s;
    };

    auto title_chrome = [&](double v, int sx, int sy) -> Colour {
        Normal n = bevel_normal(title_in, sx, sy, 3.2);
        double y = (v - title_top) / (kTitleBaseline - title_top);
        // Height alone takes e from 0.08 to 0.92, putting the chrome's horizon halfway up at v =
        // 198.4. The bevel normal then bends that line near the edges, like a reflection.
        double e = 0.08 + 0.84 * y + 0.45 * n.v + 0.08 * n.u;
        Colour c = pal.ramp(r.chrome).at(e);
        double hu = -0.45, hv = -0.6, hz = 1.66;
        double hl = std::sqrt(hu * hu + hv * hv + hz * hz);
        double specular = std::pow(std::max(0.0, (n.u * hu + n.v * hv + n.z * hz) / hl), 24.0);
        c = mix(c, {63, 63, 63}, 0.85 * specular);
        // The inside distance is 0 at the letter's border, so the darkening is greatest there and
        // gone 0.6 units in.
        double rim = 1 - smoothstep(0.0, 0.6, title_in.at(sx, sy));
        return mix(c, {2, 1, 8}, 0.7 * rim);
    };

    Shader shade = [&](double u, double v, int sx, int sy) -> Sample {
        double du = u - kClockU, dv = v - kClockV;
        double dist = std::hypot(du, dv);
        // Layers are painted back to front, each mixed over the result so far: sky, clock,
        // chevrons, title, glints. Reordering them changes what covers what.
        Sample s = background(u, v);
        // The margin of 1 takes in the whole soft rim, which ends at 90.45.
        if (dist < kBezelOuter + 1) {
            Sample inner =
                dist < kBezelInner ? face(u, v, sx, sy, du, dv, dist) : bezel(du, dv, dist);
            double c = coverage_of(dist - kBezelOuter, 0.45);
            // At full coverage the inner sample is taken over whole to keep its ramp tag; mixing,
            // even at weight 1, would drop it.
            s = c >= 1 ? inner : Sample{mix(s.colour, inner.colour, c), -1, 0};
            // Dark grooves where the ring meets the dial and at its outer edge.
            double groove = std::exp(-std::pow((dist - kBezelInner) / 0.8, 2)) +
                            0.6 * std::exp(-std::pow((dist - kBezelOuter + 0.8) / 0.7, 2));
            if (groove > 0.01) s = {mix(s.colour, {4, 2, 0}, std::min(groove, 1.0) * 0.8), -1, 0};
        }

        // Chevrons in a pink glow.
        double cd = chevrons_distance(u, v, title_half_width);
        // Constant at 0.85 inside the strokes, because negative distances are cut to 0, then down
        // to about 0.31 three units away.
        double halo = 0.85 * std::exp(-std::max(cd, 0.0) / 3.0);
        if (halo > 0.01) s = {mix(s.colour, pal.ramp(r.glow).at(0.3 + 0.4 * halo), halo), -1, 0};
        double cc = coverage_of(cd, 0.45);
        if (cc > 0) s = {mix(s.colour, pal.ramp(r.glow).at(1.0), cc), -1, 0};

        // Title: drop shadow, outline, chrome.
        double shadow = 0.7 * (1 - smoothstep(0.0, 4.0, title_out.sample(u - 3.5, v - 4.5)));
        if (shadow > 0.005) s = {s.colour * (1 - shadow), -1, 0};
        // Solid to 1.1 units and gone at 1.9. The letters are painted over it next, so only the
        // part outside them stays visible.
        double outline = 1 - smoothstep(1.1, 1.9, title_out.at(sx, sy));
        if (outline > 0) s = {mix(s.colour, {2, 1, 8}, outline), -1, 0};
        double tc = title_cover.at(sx, sy);
        if (tc > 0) s = {mix(s.colour, title_chrome(v, sx, sy), tc), -1, 0};

        double g = glint(u, v, 58, 184, 11) + glint(u, v, 100, 22, 10);
        // Two overlapping glints can add up to more than 1, which would push the mix past white.
        if (g > 0.01) s = {mix(s.colour, {63, 63, 63}, std::min(g, 1.0)), -1, 0};
        return s;
    };

    // The shader refers to locals of this function; that works because rendering finishes before
    // they go out of scope.
    pic.pixels = render_picture(pal, shade);
    return pic;
}
