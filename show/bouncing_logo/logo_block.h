// The logo block: the bouncing logo's texture, half-sine, palettes, tables
// and state.
#pragma once

#include <cstdint>

#include "assets/bouncing_logo_colours.h"
#include "assets/bouncing_logo_texture.h"
#include "show/block_layout.h"
#include "show/sine_table.h"

inline constexpr int logo_texture_rows = 62;
inline constexpr int logo_texture_row_bytes = 262;
inline constexpr int logo_width_tables = 16;
inline constexpr int logo_output_pixels = 288;
// draw_logo_rows indexes both row tables up to logo_height - 1, so the height must not exceed 144.
inline constexpr int logo_row_table_entries = 144;

#pragma pack(push, 1)

struct LogoBlock {
    std::uint8_t logo_texture[logo_texture_rows * logo_texture_row_bytes];
    std::int16_t half_sine_table[129];
    // What the DAC is loaded with. It starts black, and both fades work on it in place, so the
    // fade-in has to be over before the fade-out starts.
    std::uint8_t current_palette[768];
    std::uint8_t target_palette[768];
    std::uint8_t unused_after_palettes[740];
    std::int16_t logo_height;
    std::int16_t row_phase;
    std::int16_t width_loop_width;  // the loop words of the width table building
    std::int16_t width_loop_column;
    std::int16_t logo_velocity;
    // Byte offset of a page within a row, not a page number; place_text leaves it at page_a.
    std::int16_t draw_page;
    std::int16_t flip_flag;
    // Table r, plane sub-table p, word j: output pixel 4 j + p at width 244 + 2 r.
    std::int16_t width_tables[logo_width_tables][4][logo_output_pixels / 4];
    // Byte offset of each drawn row's texture row, added directly to logo_texture.
    std::int16_t row_offset_table[logo_row_table_entries];
    // Selects the width table as (deviation + 12) >> 1, so it must stay within -12..19 to reach
    // tables 0..15.
    std::int16_t width_deviation_table[logo_row_table_entries];
    std::uint8_t unused_after_row_tables[12];
    std::int16_t logo_top;
    std::int16_t floor_row;
    std::int16_t plane_sub_table_offsets[4];
    std::uint16_t map_mask_words[8];  // Sequencer 02h with the mask in the high byte
    std::int16_t address_steps[8];
    std::uint8_t unused_after_constants[6];
    std::int16_t text_x, text_y;
    std::int16_t scene_clock;
    std::int16_t fade_in_count;
    std::int16_t unused_last;
};

#pragma pack(pop)

// The width tables take 16 * 4 * 72 words, 9216 bytes, which carries offset 18792 to 28008.
static_assert(sizeof(LogoBlock) == 28656);
static_assert(offsetof(LogoBlock, half_sine_table) == 16244);
static_assert(offsetof(LogoBlock, current_palette) == 16502);
static_assert(offsetof(LogoBlock, target_palette) == 17270);
static_assert(offsetof(LogoBlock, logo_height) == 18778);
static_assert(offsetof(LogoBlock, width_tables) == 18792);
static_assert(offsetof(LogoBlock, row_offset_table) == 28008);
static_assert(offsetof(LogoBlock, width_deviation_table) == 28296);
static_assert(offsetof(LogoBlock, logo_top) == 28596);
static_assert(offsetof(LogoBlock, plane_sub_table_offsets) == 28600);
static_assert(offsetof(LogoBlock, text_x) == 28646);

namespace logo_block_building {

// Colours 0 to 31 (black and the logo's ramps) come with the artwork; the
// panel shades and the white above them are the scene's own.
constexpr void store_target_palette(LogoBlock& block) {
    // 32 colours of three components each.
    for (int i = 0; i < 96; ++i) block.target_palette[i] = asset::bouncing_logo_colours[i];
    set_colour(block.target_palette, 32, 14, 20, 14);
    set_colour(block.target_palette, 33, 11, 16, 11);
    set_colour(block.target_palette, 34, 17, 24, 17);
    set_colour(block.target_palette, 35, 16, 22, 16);
    for (int c = 36; c < 256; ++c) set_colour(block.target_palette, c, 63, 63, 63);
}

// draw_logo_row reads the masks and steps at phase + p, which runs up to 3 + 3 = 6; the second
// copy of the four entries saves wrapping the index.
constexpr void store_constant_tables(LogoBlock& block) {
    for (int p = 0; p < 4; ++p) {
        // A byte offset: 72 words of two bytes per sub-table. The drawing code divides by 144 to
        // get the index back.
        block.plane_sub_table_offsets[p] = static_cast<std::int16_t>(144 * p);
        // For plane 3 this gives 0x0802, index 02h below mask 08h.
        block.map_mask_words[p] = block.map_mask_words[p + 4] =
            static_cast<std::uint16_t>(0x0002 | (1 << p) << 8);
        // The address moves on one byte when a pass reaches plane 0. At phase 2, planes 2 and 3
        // start at the base byte, planes 0 and 1 one byte later.
        block.address_steps[p] = block.address_steps[p + 4] = p == 0 ? 1 : 0;
    }
}

}  // namespace logo_block_building

constexpr LogoBlock stored_logo_block() {
    using namespace logo_block_building;
    LogoBlock block{};
    copy_bytes(block.logo_texture, asset::bouncing_logo_texture);
    // Both ends are stored, hence 129 entries.
    for (int k = 0; k <= 128; ++k) block.half_sine_table[k] = sine_entry(k);
    store_target_palette(block);
    block.logo_height = 80;
    block.logo_velocity = 3;
    block.draw_page = 88;
    // With the height of 80 the logo's bottom starts at 194 + 80 = 274, the floor row.
    block.logo_top = 194;
    block.floor_row = 274;
    store_constant_tables(block);
    // The x must lie a whole number of 16-pixel glyphs before 320, or place_text never starts a
    // new line.
    block.text_x = 32;
    block.text_y = 70;
    return block;
}
