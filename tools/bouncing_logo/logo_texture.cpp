#include "logo_texture.h"

#include <algorithm>
#include <cmath>

#include "logo_palette.h"
#include "ordered_dither.h"

namespace {

// Shown at rest the banner's 62 rows fill 80 screen rows of a mode whose
// pixels are 1.175 times taller than wide: one texture row is about 1.55
// columns tall. Letters are set squashed by that much so they look right.
constexpr double row_aspect = 1.55;

// The frame is laid out in units where its 10 columns and 9 rows are the same
// depth: x in columns, y in rows times 10 / 9.
constexpr double frame_y_scale = 10.0 / 9.0;
constexpr double outer_line_depth = 2, bevel_depth = 8, inner_line_depth = 10;
constexpr double corner_radius = 9;

constexpr const char32_t* logo_text = U"Late Again";
constexpr double text_shear = 0.18;

int dithered(double level, int x, int y, int first, int last) {
    const double threshold = dither_threshold(x, y);
    const int whole = static_cast<int>(std::floor(level));
    const int value = level - whole > threshold ? whole + 1 : whole;
    return std::clamp(value, first, last);
}

struct FramePoint {
    double depth;         // inward from the banner's edge; negative outside
    double out_x, out_y;  // unit vector towards the nearest edge
};

// Rounded box: depth and direction of the nearest part of its edge.
FramePoint frame_point(int x, int y) {
    const double half_x = banner_width / 2.0, half_y = logo_height * frame_y_scale / 2.0;
    const double px = x + 0.5 - half_x, py = (y + 0.5) * frame_y_scale - half_y;
    const double qx = std::abs(px) - (half_x - corner_radius);
    const double qy = std::abs(py) - (half_y - corner_radius);
    double out_x, out_y, outside;
    if (qx > 0 && qy > 0) {
        outside = std::hypot(qx, qy) - corner_radius;
        out_x = qx / std::hypot(qx, qy);
        out_y = qy / std::hypot(qx, qy);
    } else if (qx > qy) {
        outside = qx - corner_radius;
        out_x = 1, out_y = 0;
    } else {
        outside = qy - corner_radius;
        out_x = 0, out_y = 1;
    }
    return {-outside, px < 0 ? -out_x : out_x, py < 0 ? -out_y : out_y};
}

// Light falls from the upper left.
constexpr double light_x = -0.6, light_y = -0.8;

// A rounded metal rail: its outer half faces away from the field, its inner
// half towards it.
int frame_colour(const FramePoint& p, int x, int y) {
    const double across = (p.depth - outer_line_depth) / (bevel_depth - outer_line_depth);
    const double facing = std::cos(3.14159265358979 * across);
    const double lit = facing * (p.out_x * light_x + p.out_y * light_y);
    // A faint, slow reflection running along the rail.
    const double along = std::sin(x * 0.03 + 1.3) * 0.25;
    const double level = 27.5 + 3.4 * lit + along + (lit > 0.75 ? 1.0 : 0.0);
    return dithered(level, x, y, grey_first, grey_last);
}

// Deep blue above a bright horizon low in the field, a darker reflection of
// it below, lighter towards the middle.
double field_level(int x, int y) {
    const double top = 9.5, bottom = 52.5;
    const double s = std::clamp((y + 0.5 - top) / (bottom - top), 0.0, 1.0);
    const double horizon = 0.7;
    const double rise = s < horizon ? 0.08 + 0.86 * std::pow(s / horizon, 1.8)
                                    : 0.38 + 0.3 * (s - horizon) / (1 - horizon);
    const double centre = (x + 0.5 - banner_width / 2.0) / (banner_width / 2.0);
    // Kept above the outline's darkest blue, so the field does not speckle.
    return water_first + 1.1 +
           (water_last - water_first - 1.1) * (rise + 0.1 * (1 - centre * centre));
}

// Lettering fields: coverage of the letters, of their outline ring and of
// their drop shadow, and the place of the capitals.
struct Lettering {
    Coverage letters{logo_width, logo_height};
    double cap_top = 0, baseline = 0;
};

Lettering set_lettering(const OutlineFont& font) {
    Lettering l;
    TextStyle style;
    style.em_x = 37;
    style.em_y = style.em_x / row_aspect;
    style.shear = text_shear;
    style.tracking = 0.5;
    const double width = text_advance(font, logo_text, style);
    const double cap_height = 0.729 * style.em_y;
    const double descent = 0.236 * style.em_y;
    // Capitals and descender centred in the field (rows 9..52), a shade high.
    l.baseline = std::round(31.0 + (cap_height - descent) / 2);
    l.cap_top = l.baseline - cap_height;
    // The slant moves the tops right; start left by half of it.
    const double x = (banner_width - width) / 2 - text_shear * cap_height / 2;
    draw_text(l.letters, font, logo_text, x, l.baseline, style);
    return l;
}

double max_near(const Coverage& c, int x, int y, int reach_x, int reach_y) {
    double m = 0;
    for (int dy = -reach_y; dy <= reach_y; ++dy)
        for (int dx = -reach_x; dx <= reach_x; ++dx) {
            const double fx = dx / (reach_x + 0.5), fy = dy / (reach_y + 0.5);
            if (fx * fx + fy * fy <= 1) m = std::max(m, c.at(x + dx, y + dy));
        }
    return m;
}

// Hot metal: orange at the top of the capitals, dark red at the baseline, a
// white-hot rim where the edge faces the light and a darker one facing away.
int letter_colour(const Lettering& l, int x, int y) {
    const double t = (y + 0.5 - l.cap_top) / (l.baseline - l.cap_top);
    double level = fire_last + 0.4 - (fire_last - fire_first + 0.2) * std::clamp(t, 0.0, 1.15);
    // Outward direction of the edge from the coverage's slope (rows counted
    // as display height).
    const double gx = l.letters.at(x + 1, y) - l.letters.at(x - 1, y);
    const double gy = (l.letters.at(x, y + 1) - l.letters.at(x, y - 1)) / row_aspect;
    const double g = std::hypot(gx, gy);
    if (g > 0.35) {
        const double lit = -(gx * light_x + gy * light_y) / g;
        if (lit > 0.6 && t < 0.55) return grey_last;
        if (lit > 0.6) level += 1.2;
        if (lit < -0.5) level -= 1.2;
    }
    return dithered(level, x, y, fire_first, fire_last);
}

// Glints on the letters' top edges: four-pointed stars, brightest at the
// centre, their arms as long across as they look tall on the screen.
struct Glint {
    double x, y, arm;
};
constexpr Glint glints[] = {{27.5, 19.5, 7}, {136.5, 18.5, 9}, {213.5, 20.5, 6}};

// Brightness 0..1 of the glints at a pixel.
double glint(int x, int y) {
    double brightest = 0;
    for (const Glint& g : glints) {
        const double dx = std::abs(x + 0.5 - g.x) / g.arm;
        const double dy = std::abs(y + 0.5 - g.y) * row_aspect / g.arm;
        const double arms = std::max(std::max(0.0, 1 - dx) * std::max(0.0, 1 - 6 * dy),
                                     std::max(0.0, 1 - dy) * std::max(0.0, 1 - 6 * dx));
        const double core = std::max(0.0, 1 - 2.2 * std::hypot(dx, dy));
        brightest = std::max(brightest, std::max(arms, core));
    }
    return brightest;
}

}  // namespace

IndexedPicture make_logo_texture(const OutlineFont& font) {
    IndexedPicture logo{logo_width, logo_height,
                        std::vector<std::uint8_t>(logo_width * logo_height, panel_main)};
    const Lettering l = set_lettering(font);
    for (int y = 0; y < logo_height; ++y)
        for (int x = 0; x < banner_width; ++x) {
            const FramePoint p = frame_point(x, y);
            int colour = panel_main;
            if (p.depth < 0) {
                colour = panel_main;
            } else if (p.depth < outer_line_depth ||
                       (p.depth >= bevel_depth && p.depth < inner_line_depth)) {
                colour = water_first;
            } else if (p.depth < bevel_depth) {
                colour = frame_colour(p, x, y);
            } else if (l.letters.at(x, y) >= 0.5) {
                colour = letter_colour(l, x, y);
            } else if (max_near(l.letters, x, y, 1, 1) >= 0.5) {
                colour = water_first;
            } else {
                double level = field_level(x, y);
                if (max_near(l.letters, x - 3, y - 2, 1, 1) >= 0.5) level -= 4.5;
                colour = dithered(level, x, y, water_first, water_last);
            }
            const double shine = glint(x, y);
            if (p.depth >= inner_line_depth && shine > 0.3)
                colour = dithered(grey_last - 2.5 + 3 * shine, x, y, grey_last - 3, grey_last);
            logo.at(x, y) = static_cast<std::uint8_t>(colour);
        }
    return logo;
}
