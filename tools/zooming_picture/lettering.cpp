/*
 * Turns a line of text into one greyscale mask and samples it like a texture. The constructor
 * walks the string twice with the same pen steps, first to measure the ink and then to copy the
 * glyphs, and derives the scale and centre that coverage uses to map display units to mask pixels.
 * FreeType is needed during construction alone.
 */
#include "lettering.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "font_face.h"

namespace {

constexpr int render_pixels = 160;  // em size the glyphs are rasterised at
constexpr int margin = 4;

// Leaves the rendered glyph in the face's single slot, so a later call overwrites it. The inner
// cast keeps a char above 127 from turning into a negative code.
void load(FT_Face face, char c) {
    if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(c)), FT_LOAD_RENDER) != 0)
        throw std::runtime_error(std::string("font lacks glyph ") + c);
}

}  // namespace

TextMask::TextMask(const std::string& font_file, const std::string& text, double cap_height) {
    const FontFace font(font_file, 0, render_pixels);
    // First pass: the ink's extent relative to the pen's start on the baseline.
    int pen = 0, left = 1 << 20, right = -(1 << 20), top = -(1 << 20), bottom = 1 << 20;
    for (char c : text) {
        load(font.face(), c);
        const FT_GlyphSlot g = font.face()->glyph;
        // A space has no bitmap: it moves the pen but must not widen the ink box.
        if (g->bitmap.width > 0) {
            left = std::min(left, pen + g->bitmap_left);
            right = std::max(right, pen + g->bitmap_left + int(g->bitmap.width));
            top = std::max(top, g->bitmap_top);
            bottom = std::min(bottom, g->bitmap_top - int(g->bitmap.rows));
        }
        pen += int(g->advance.x >> 6);
    }
    // The blank margin lets coverage fade to 0 around the ink before its bounds test cuts off.
    width_ = right - left + 2 * margin;
    height_ = top - bottom + 2 * margin;
    mask_.assign(std::size_t(width_) * std::size_t(height_), 0);
    pen = 0;
    for (char c : text) {
        load(font.face(), c);
        const FT_GlyphSlot g = font.face()->glyph;
        const int x0 = pen + g->bitmap_left - left + margin;
        // bitmap_top counts upwards from the baseline while mask rows run downwards, hence the
        // subtraction.
        const int y0 = top - g->bitmap_top + margin;
        for (int y = 0; y < int(g->bitmap.rows); ++y)
            for (int x = 0; x < int(g->bitmap.width); ++x) {
                auto& m = mask_[std::size_t(y0 + y) * std::size_t(width_) + std::size_t(x0 + x)];
                m = std::max(m, g->bitmap.buffer[y * g->bitmap.pitch + x]);
            }
        pen += int(g->advance.x >> 6);
    }
    // Cap height is the ink height of the text (capitals and numerals only).
    pixels_per_unit_ = double(top - bottom) / cap_height;
    centre_x_ = width_ / 2.0;
    centre_y_ = height_ / 2.0;
    half_width_ = (right - left) / 2.0 / pixels_per_unit_;
    half_height_ = cap_height / 2.0;
}

double TextMask::coverage(double x, double y) const {
    // Pixel centres lie at half positions, so subtracting 0.5 makes whole numbers fall on them for
    // the interpolation.
    const double px = x * pixels_per_unit_ + centre_x_ - 0.5;
    const double py = y * pixels_per_unit_ + centre_y_ - 0.5;
    const int ix = int(std::floor(px)), iy = int(std::floor(py));
    if (ix < 0 || iy < 0 || ix + 1 >= width_ || iy + 1 >= height_) return 0;
    const double fx = px - ix, fy = py - iy;
    auto at = [&](int xx, int yy) {
        return mask_[std::size_t(yy) * std::size_t(width_) + std::size_t(xx)] / 255.0;
    };
    return (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
           (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
}
