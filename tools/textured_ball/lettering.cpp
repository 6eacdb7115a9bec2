/*
 * Sets the line in two passes over its glyphs. The first moves a pen along the baseline, renders
 * each character and keeps a copy of its bitmap with its position. Once the bounds of the ink are
 * known, the second merges the copies into one map cropped to them. Glyph tops count upwards from
 * the baseline, map rows downwards from the top edge.
 */
#include "lettering.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "font_face.h"

namespace {

struct PlacedGlyph {
    int left = 0;
    int top = 0;  // distance of the bitmap's top above the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> bitmap;
};

}  // namespace

Coverage set_text(const std::string& font_path, const std::string& text, int glyph_width_px,
                  int glyph_height_px, int tracking_px) {
    const FontFace font(font_path, static_cast<unsigned>(glyph_width_px),
                        static_cast<unsigned>(glyph_height_px));
    const FT_Face face = font.face();

    std::vector<PlacedGlyph> glyphs;
    int pen_px = 0;
    FT_UInt previous = 0;
    for (const char c : text) {
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        if (index == 0 && c != ' ') throw std::runtime_error(std::string("font lacks ") + c);
        // Index 0 stands for the start of the line, where there is no pair to kern.
        if (previous != 0) {
            FT_Vector kerning{};
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning);
            // FreeType gives kerning and advance in 1/64 pixel; the shift keeps whole pixels, so
            // 1000 becomes 15.
            pen_px += static_cast<int>(kerning.x >> 6);
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
            throw std::runtime_error(std::string("cannot render ") + c);
        const FT_GlyphSlot slot = face->glyph;
        PlacedGlyph placed{pen_px + slot->bitmap_left,
                           slot->bitmap_top,
                           static_cast<int>(slot->bitmap.width),
                           static_cast<int>(slot->bitmap.rows),
                           {}};
        for (int y = 0; y < placed.rows; ++y) {
            // The next load reuses the slot, so the bitmap is copied now. Rows may be padded,
            // hence pitch between them and width for the bytes kept.
            const std::uint8_t* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
            placed.bitmap.insert(placed.bitmap.end(), row, row + placed.width);
        }
        glyphs.push_back(std::move(placed));
        pen_px += static_cast<int>(slot->advance.x >> 6) + tracking_px;
        previous = index;
    }

    int left = INT_MAX, right = INT_MIN, top = INT_MIN, bottom = INT_MAX;
    for (const PlacedGlyph& g : glyphs) {
        // A space has no ink and must not stretch the bounds.
        if (g.width == 0 || g.rows == 0) continue;
        left = std::min(left, g.left);
        right = std::max(right, g.left + g.width);
        top = std::max(top, g.top);
        bottom = std::min(bottom, g.top - g.rows);
    }
    Coverage coverage{right - left, top - bottom, {}};
    coverage.ink.assign(static_cast<std::size_t>(coverage.width * coverage.height), 0);
    for (const PlacedGlyph& g : glyphs)
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x) {
                // With top at 30, a glyph whose own top is 22 starts in row 8.
                std::uint8_t& ink = coverage.ink[static_cast<std::size_t>(
                    (top - g.top + y) * coverage.width + g.left - left + x)];
                // Glyph boxes may overlap; the maximum keeps a blank margin from erasing ink
                // already there.
                ink = std::max(ink, g.bitmap[static_cast<std::size_t>(y * g.width + x)]);
            }
    return coverage;
}
