/*
 * Sets text one glyph at a time: the style becomes a FreeType transform, the glyph is loaded and
 * rendered, and its bitmap is added to a coverage field. The pen moves in fractional pixels, using
 * advances and kerning taken in font units, so text_advance and draw_text space the letters by the
 * same rule.
 */
#include "outline_text.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

void check(FT_Error error, const char* what) {
    if (error) throw std::runtime_error(std::string("FreeType: ") + what);
}

// 16.16 fixed point, as FT_Matrix takes: 0.5 becomes 32768.
FT_Fixed fixed(double v) {
    return static_cast<FT_Fixed>(std::lround(v * 65536.0));
}
// 26.6 fixed point, in 64ths of a pixel: 0.75 becomes 48.
FT_Pos f26_6(double v) {
    return static_cast<FT_Pos>(std::lround(v * 64.0));
}

// Loads a glyph scaled to the style, its origin moved by the fractions of a
// pixel of the pen and the baseline (down) so that it sits where they put it.
FT_GlyphSlot load_glyph(const OutlineFont& font, char32_t character, double pen_fraction,
                        double baseline_fraction, const TextStyle& style) {
    FT_Face face = font.face();
    // Outlines arrive at 64 pixels per em, so an em_x of 16 scales by 0.25. The shear term carries
    // em_y because it multiplies the unscaled height.
    FT_Matrix matrix{fixed(style.em_x / reference_ppem),
                     fixed(style.shear * style.em_y / reference_ppem), 0,
                     fixed(style.em_y / reference_ppem)};
    // FreeType's y axis points up, so a downward fraction is negated.
    FT_Vector delta{f26_6(pen_fraction), -f26_6(baseline_fraction)};
    FT_Set_Transform(face, &matrix, &delta);
    const FT_UInt index = FT_Get_Char_Index(face, character);
    // Index 0 stands for the font's missing-glyph shape, which would otherwise be drawn.
    if (index == 0) throw std::runtime_error("the font has no glyph for a character of the text");
    check(FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), "load glyph");
    if (style.embolden_x > 0 || style.embolden_y > 0) {
        check(FT_Outline_EmboldenXY(&face->glyph->outline, f26_6(style.embolden_x),
                                    f26_6(style.embolden_y)),
              "embolden");
        // Emboldening grows the outline up and right; put it back round its place.
        FT_Outline_Translate(&face->glyph->outline, -f26_6(style.embolden_x / 2),
                             -f26_6(style.embolden_y / 2));
    }
    return face->glyph;
}

double kerning(const OutlineFont& font, char32_t left, char32_t right, const TextStyle& style) {
    FT_Face face = font.face();
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector k{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                   FT_KERNING_UNSCALED, &k);
    // Kerning is in font units: -100 at 2048 units per em and em_x 16 shifts the next letter by
    // -0.78 pixels.
    return static_cast<double>(k.x) * style.em_x / face->units_per_EM;
}

double advance_of(const OutlineFont& font, char32_t character, const TextStyle& style) {
    FT_Face face = font.face();
    check(FT_Load_Char(face, character, FT_LOAD_NO_SCALE), "load advance");
    // Unscaled metrics avoid rounding to whole pixels; the added embolden_x makes room for the
    // widened strokes.
    return static_cast<double>(face->glyph->metrics.horiAdvance) * style.em_x / face->units_per_EM +
           style.embolden_x;
}

}  // namespace

double text_advance(const OutlineFont& font, const std::u32string& text, const TextStyle& style) {
    double width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += advance_of(font, text[i], style);
        if (i + 1 < text.size())
            width += style.tracking + kerning(font, text[i], text[i + 1], style);
    }
    return width;
}

void draw_text(Coverage& field, const OutlineFont& font, const std::u32string& text, double x,
               double baseline_y, const TextStyle& style) {
    double pen = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const double whole = std::floor(pen);
        const double baseline_whole = std::floor(baseline_y);
        FT_GlyphSlot slot =
            load_glyph(font, text[i], pen - whole, baseline_y - baseline_whole, style);
        check(FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL), "render");
        const FT_Bitmap& bitmap = slot->bitmap;
        const int left = static_cast<int>(whole) + slot->bitmap_left;
        // bitmap_top counts rows up from the baseline: with baseline_y 24.8 and bitmap_top 20,
        // drawing starts at row 4, the 0.8 having gone into the outline.
        const int top = static_cast<int>(baseline_whole) - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int fx = left + static_cast<int>(column);
                const int fy = top + static_cast<int>(row);
                if (fx < 0 || fy < 0 || fx >= field.width || fy >= field.height) continue;
                const double c =
                    bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column] / 255.0;
                double& v = field.at_inside(fx, fy);
                // Overlapping letters add up, capped at full coverage.
                v = std::min(1.0, v + c);
            }
        // Must follow the copy loop, since loading the advance reuses the face's one glyph slot,
        // which holds the bitmap.
        pen += advance_of(font, text[i], style);
        if (i + 1 < text.size()) pen += style.tracking + kerning(font, text[i], text[i + 1], style);
    }
}
