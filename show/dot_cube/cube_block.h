// The cube block: the dot cube scene's palette, tables, state, font and text.
#pragma once

#include <cstdint>

#include "assets/dot_cube_scroll_text.h"
#include "assets/dot_cube_scroller_font.h"
#include "show/block_layout.h"
#include "show/dot_cube/cube_geometry.h"
#include "show/sine_table.h"

inline constexpr int scroller_font_rows = 62;
inline constexpr int scroller_font_row_bytes = 222;
inline constexpr int scroll_text_entries = 363;
// Entry 0 stays zero and is not looked up: text_index moves on before the first read of
// scroll_text.
inline constexpr int scroll_message_first_entry = 1;
inline constexpr int scroll_message_entries = 315;
inline constexpr int scroll_blank_first_entry = 316;
// Enough to outlast the fade: 64 frames of 4 font columns are 256 columns, fewer than 20 glyphs of
// 13.
inline constexpr int scroll_blank_entries = 42;
// A window is the byte offset of its top left corner in the font: 9532 = 42 * 222 + 208, so row
// 42, column 208.
inline constexpr std::uint16_t scroll_blank_window = 9532;

#pragma pack(push, 1)

struct DotRecord {
    std::int16_t x, y, z;
};

// Where a dot was drawn last, so the next frame can erase it.
struct DotEraseRecord {
    std::uint16_t offset;
    std::uint8_t unused_2[2];
    // Zero in the stored block, so the first frame's erase selects no plane and changes nothing.
    std::uint8_t map_mask;
    std::uint8_t unused_5;
};

// Needs the one-byte packing: sine_table starts at the odd offset 369h, where normal alignment
// would insert a gap.
struct CubeBlock {
    std::uint8_t scene_palette[768];
    std::uint8_t unused_300h[105];
    std::int16_t sine_table[256];
    DotRecord dot_list[256];
    DotEraseRecord dot_erase_records[256];
    std::uint8_t dot_erase_spare[6];
    DotEraseRecord mirror_erase_records[256];
    std::uint8_t mirror_erase_spare[6];
    std::uint8_t unused_1775h[3108];

    // Scene state, then the rotation's work words.
    std::int16_t eye_distance;
    // Bytes, so that the angles wrap by themselves after 256 steps, the length of sine_table.
    std::uint8_t angle_1, angle_2;
    std::uint8_t angle_step_1, angle_step_2;
    // Zero until advance_rotation first runs, which is after the first drawing; that frame puts
    // every dot at the centre.
    std::int16_t sin_1, cos_1, sin_2, cos_2;
    // The next colour to raise, counted down from 183; at 39 raise_panel stops.
    std::uint8_t panel_colour;
    std::uint8_t panel_half_step;
    std::uint16_t band_start;
    // Runs from 0 to 80 and wraps; it moves both the display start and the ring column being
    // written.
    std::int16_t scroll_pan;
    // text_index is a byte offset, twice the entry number; glyph_pointer steps through the font
    // one column at a time.
    std::int16_t text_index, glyph_column, glyph_pointer;
    // text_end_flag raises fade_flag, fade_count then counts the fade's steps, and the 64th sets
    // end_flag, which ends the frame loop.
    std::uint8_t fade_flag, fade_count, end_flag;
    std::uint8_t work_words[282];

    std::int16_t bar_counters[10];
    std::int16_t text_end_flag;
    std::uint8_t scroller_font[scroller_font_rows * scroller_font_row_bytes];
    std::uint16_t scroll_text[scroll_text_entries];
};

#pragma pack(pop)

static_assert(sizeof(DotEraseRecord) == 6);
static_assert(sizeof(CubeBlock) == 23936);
static_assert(offsetof(CubeBlock, unused_300h) == 0x300);
static_assert(offsetof(CubeBlock, sine_table) == 0x369);
static_assert(offsetof(CubeBlock, dot_list) == 0x569);
static_assert(offsetof(CubeBlock, dot_erase_records) == 0xB69);
static_assert(offsetof(CubeBlock, mirror_erase_records) == 0x116F);
static_assert(offsetof(CubeBlock, unused_1775h) == 0x1775);
static_assert(offsetof(CubeBlock, eye_distance) == 0x2399);
static_assert(offsetof(CubeBlock, bar_counters) == 0x24D0);
static_assert(offsetof(CubeBlock, text_end_flag) == 0x24E4);
static_assert(offsetof(CubeBlock, scroller_font) == 0x24E6);
static_assert(offsetof(CubeBlock, scroll_text) == 0x5AAA);

namespace cube_block_building {

constexpr void store_scene_palette(CubeBlock& block) {
    set_colour(block.scene_palette, 1, 6, 6, 16);
    set_colour(block.scene_palette, 2, 60, 52, 28);
    set_colour(block.scene_palette, 3, 60, 44, 0);
    set_colour(block.scene_palette, 4, 60, 44, 8);
    set_colour(block.scene_palette, 5, 60, 56, 40);
    set_colour(block.scene_palette, 6, 60, 48, 18);
    set_colour(block.scene_palette, 16, 62, 56, 4);
    set_colour(block.scene_palette, 17, 8, 8, 20);
    set_colour(block.scene_palette, 18, 34, 34, 34);
    for (int c = 19; c <= 24; ++c) {
        const auto grey = static_cast<std::uint8_t>(32 - 2 * (c - 19));
        set_colour(block.scene_palette, c, grey, grey, grey);
    }
    // The same colour as background 17, so the panel, drawn in 40 to 183, stays invisible until
    // raise_panel changes the DAC.
    for (int c = 39; c <= 231; ++c) set_colour(block.scene_palette, c, 8, 8, 20);
}

// Half of the 8x8x8 lattice: z over the four negative layers (outermost),
// then y, then x; the mirror images give the other half.
constexpr void store_dot_list(CubeBlock& block) {
    for (int zi = 0; zi < 4; ++zi)
        for (int yi = 0; yi < 8; ++yi)
            for (int xi = 0; xi < 8; ++xi) {
                DotRecord& dot = block.dot_list[64 * zi + 8 * yi + xi];
                // x and y run from -35 to 35 in steps of 10, z from -35 to -5. No coordinate is 0,
                // so no dot is its own mirror image.
                dot.x = static_cast<std::int16_t>(-35 + 10 * xi);
                dot.y = static_cast<std::int16_t>(-35 + 10 * yi);
                dot.z = static_cast<std::int16_t>(-35 + 10 * zi);
            }
}

constexpr void store_scroll_text(CubeBlock& block) {
    for (int i = 0; i < scroll_message_entries; ++i)
        block.scroll_text[scroll_message_first_entry + i] = asset::dot_cube_scroll_text[i];
    for (int i = 0; i < scroll_blank_entries; ++i)
        block.scroll_text[scroll_blank_first_entry + i] = scroll_blank_window;
}

}  // namespace cube_block_building

constexpr CubeBlock stored_cube_block() {
    using namespace cube_block_building;
    CubeBlock block{};
    store_scene_palette(block);
    for (int i = 0; i < 256; ++i) block.sine_table[i] = sine_entry(i);
    store_dot_list(block);
    // Equals the projection's factor 256, so depth 0 is drawn at scale 1. Doubled depths stay
    // within about 121 either way, which keeps the divisor positive.
    block.eye_distance = 256;
    block.angle_step_1 = 1;
    block.angle_step_2 = 1;
    block.panel_colour = 183;
    block.band_start = band_first_row * cube_row_bytes;
    // One column left of the blank window; the first 13 font columns come from here, before
    // scroll_text is consulted.
    block.glyph_pointer = 9531;
    copy_bytes(block.scroller_font, asset::dot_cube_scroller_font);
    store_scroll_text(block);
    return block;
}
