// The font block: the bouncing logo's font sheet, glyph buffers and panel text.
#pragma once

#include <cstdint>

#include "assets/bouncing_logo_font.h"
#include "assets/bouncing_logo_text.h"
#include "show/block_layout.h"

inline constexpr int font_sheet_row_bytes = 80;  // per plane: 320 pixels
inline constexpr int font_sheet_plane_bytes = 94 * font_sheet_row_bytes;
inline constexpr int logo_glyph_width = 16;  // pixels, four bytes of each plane
inline constexpr int logo_glyph_rows = 30;
inline constexpr int glyph_buffer_bytes = logo_glyph_rows * logo_glyph_width / 4;
inline constexpr int panel_text_glyphs = 54;

#pragma pack(push, 1)

struct GlyphBuffers {
    std::uint8_t data[glyph_buffer_bytes];
    std::uint8_t mask[glyph_buffer_bytes];
};

// Planes 0..2 have a gap after their buffers; plane 3's are last.
struct SpacedGlyphBuffers {
    GlyphBuffers buffers;
    std::uint8_t unused_gap[240];
};

struct FontBlock {
    std::uint8_t font_sheet[4][font_sheet_plane_bytes];
    std::uint8_t unused_after_sheet[240];
    SpacedGlyphBuffers glyph_buffers_0_to_2[3];
    GlyphBuffers glyph_buffers_3;
    std::uint16_t glyph_table[panel_text_glyphs];
    std::uint8_t unused_last[4];
};

#pragma pack(pop)

static_assert(sizeof(FontBlock) == 32112);
static_assert(offsetof(FontBlock, glyph_buffers_0_to_2) == 30320);
static_assert(offsetof(FontBlock, glyph_buffers_3) == 30320 + 3 * 480);
static_assert(offsetof(FontBlock, glyph_table) == 32000);

// The sheet is packed plane after plane, as the block holds it.
constexpr FontBlock stored_font_block() {
    FontBlock block{};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < font_sheet_plane_bytes; ++i)
            block.font_sheet[k][i] = asset::bouncing_logo_font[k * font_sheet_plane_bytes + i];
    for (int n = 0; n < panel_text_glyphs; ++n) block.glyph_table[n] = asset::bouncing_logo_text[n];
    return block;
}
