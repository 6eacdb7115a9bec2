/*
 * Rasterises text with FreeType directly into a buffer the size of the sample grid, then converts
 * it to coverage. Samples are wider than they are tall in count but not in size, so outlines are
 * scaled separately for each axis. The distance fields start from that coverage, thresholded at
 * one half, and run a one-dimensional squared-distance pass over the columns and then the rows.
 * Measuring a line and drawing it both load glyphs into the same face slot, so each glyph is used
 * before the next is loaded.
 */
#include "lettering.h"

#include FT_OUTLINE_H

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

void load_glyph(FT_Face face, char c) {
    // The cast through unsigned char keeps codes above 127 from turning negative where char is
    // signed. Hinting is off because the outline is scaled afterwards.
    if (FT_Load_Char(face, static_cast<FT_ULong>(static_cast<unsigned char>(c)),
                     FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        throw std::runtime_error(std::string("font lacks glyph ") + c);
}

double advance_units(FT_Face face, const std::string& text, const TextLayout& layout) {
    double width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        load_glyph(face, text[i]);
        // Advances are in 1/64 pixel at the 1000-pixel em, so 600 pixels at size 40 are 24 display
        // units.
        width += double(face->glyph->advance.x) / 64.0 * layout.em / kEmPixels;
        if (i + 1 < text.size()) width += layout.tracking;
    }
    return width;
}

// FreeType matrices use 16.16 fixed point, where 1.0 is 65536; outline positions use 26.6, where
// 1.5 is 96.
FT_Fixed fixed(double v) {
    return static_cast<FT_Fixed>(std::lround(v * 65536.0));
}
FT_Pos pos26_6(double v) {
    return static_cast<FT_Pos>(std::lround(v * 64.0));
}

// Squared-distance transform along one line with sample spacing `step` (Felzenszwalb).
void distance_1d(std::vector<double>& f, double step) {
    const double inf = std::numeric_limits<double>::infinity();
    size_t n = f.size();
    std::vector<double> d(n), z(n + 1);
    std::vector<size_t> v(n);
    size_t k = 0, first = 0;
    while (first < n && f[first] == inf) ++first;
    // A line without a seed stays infinite. In the column pass that is normal, and the row pass
    // fills it from its neighbours.
    if (first == n) return;
    v[0] = first;
    z[0] = -inf;
    z[1] = inf;
    for (size_t q = first + 1; q < n; ++q) {
        if (f[q] == inf) continue;
        double xq = step * double(q);
        for (;;) {
            double xv = step * double(v[k]);
            // Where the parabolas rooted at v[k] and q cross. With step 1 and zeros at 0 and 4
            // this is 16 / 8 = 2, the midpoint. A crossing at or before z[k] means parabola k is
            // hidden, so it is dropped and the one before is tried.
            double s = ((f[q] + xq * xq) - (f[v[k]] + xv * xv)) / (2 * (xq - xv));
            if (s <= z[k]) {  // never true for k == 0, where z is minus infinity
                --k;
                continue;
            }
            ++k;
            v[k] = q;
            z[k] = s;
            z[k + 1] = inf;
            break;
        }
    }
    // Positions only increase, so k moves forward and the whole pass takes linear time.
    k = 0;
    for (size_t q = 0; q < n; ++q) {
        double xq = step * double(q);
        while (z[k + 1] < xq) ++k;
        double dx = xq - step * double(v[k]);
        d[q] = dx * dx + f[v[k]];
    }
    f = d;
}

Field distance_to(const Field& coverage, bool to_outside) {
    const double inf = std::numeric_limits<double>::infinity();
    Field out;
    for (int sy = 0; sy < kSamplesHigh; ++sy)
        for (int sx = 0; sx < kSamplesWide; ++sx) {
            // Seeds are the samples to measure towards: those outside the shape when `to_outside`
            // is true, those inside otherwise.
            bool inside = coverage.at(sx, sy) >= 0.5;
            out.at(sx, sy) = (inside != to_outside) ? 0.0 : inf;
        }
    std::vector<double> line(kSamplesHigh);
    for (int sx = 0; sx < kSamplesWide; ++sx) {
        for (int sy = 0; sy < kSamplesHigh; ++sy) line[size_t(sy)] = out.at(sx, sy);
        // Values stay squared between the passes so that the two axes add up; the root is taken
        // once at the end. Two samples across and four down are 0.5 and 1.2 units, giving 1.3.
        distance_1d(line, kSampleDy);
        for (int sy = 0; sy < kSamplesHigh; ++sy) out.at(sx, sy) = line[size_t(sy)];
    }
    line.resize(kSamplesWide);
    for (int sy = 0; sy < kSamplesHigh; ++sy) {
        for (int sx = 0; sx < kSamplesWide; ++sx) line[size_t(sx)] = out.at(sx, sy);
        distance_1d(line, kSampleDx);
        for (int sx = 0; sx < kSamplesWide; ++sx) out.at(sx, sy) = std::sqrt(line[size_t(sx)]);
    }
    return out;
}

}  // namespace

Field set_text(const Font& font, const std::string& text, const TextLayout& layout) {
    FT_Face face = font.face();
    std::vector<unsigned char> gray(size_t(kSamplesWide) * kSamplesHigh, 0);
    FT_Bitmap bitmap{};
    bitmap.rows = kSamplesHigh;
    bitmap.width = kSamplesWide;
    // A positive pitch stores the top row first, matching the order of Field.
    bitmap.pitch = kSamplesWide;
    bitmap.buffer = gray.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;

    double scale = layout.em / kEmPixels;  // display units per glyph pixel
    FT_Matrix matrix;
    // From glyph pixels to samples: size 40 gives 0.16 across and 0.133 up, since a sample is 0.25
    // wide but 0.3 tall.
    matrix.xx = fixed(scale / kSampleDx);
    matrix.xy = fixed(layout.shear * scale / kSampleDx);
    matrix.yx = 0;
    matrix.yy = fixed(scale / kSampleDy);

    double pen_u = layout.centre_u - advance_units(face, text, layout) / 2;
    // FreeType's bitmap has y up from its bottom row.
    double baseline_up = kSamplesHigh - layout.baseline_v / kSampleDy;
    for (char c : text) {
        load_glyph(face, c);
        FT_Outline* outline = &face->glyph->outline;
        FT_Outline_Transform(outline, &matrix);
        // Moved after scaling, because the offsets are already in samples.
        FT_Outline_Translate(outline, pos26_6(pen_u / kSampleDx), pos26_6(baseline_up));
        FT_Outline_Get_Bitmap(font.library(), outline, &bitmap);
        // Must advance as advance_units does, or the text would no longer be centred.
        pen_u += double(face->glyph->advance.x) / 64.0 * scale + layout.tracking;
    }
    Field coverage;
    for (size_t i = 0; i < gray.size(); ++i) coverage.values[i] = gray[i] / 255.0;
    return coverage;
}

double text_width(const Font& font, const std::string& text, const TextLayout& layout) {
    return advance_units(font.face(), text, layout);
}

Field inside_distance(const Field& coverage) {
    return distance_to(coverage, true);
}
Field outside_distance(const Field& coverage) {
    return distance_to(coverage, false);
}
