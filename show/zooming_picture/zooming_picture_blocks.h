// The zooming picture scene's two blocks: the picture, and its palettes,
// tables and state.
#pragma once

#include <cstdint>

#include "assets/zoom_picture_palette.h"
#include "assets/zoom_picture_rows.h"
#include "show/block_layout.h"
#include "show/sine_table.h"
#include "show/zooming_picture/zoom_geometry.h"

// Lays out the scene's memory as two packed structs and builds their starting contents with
// constexpr functions. The first builder copies the artwork's rows into a block of exactly 64 KB;
// the second fills the sine table, two palettes, the plane offsets and the starting zoom values,
// and leaves the rest zero. Member order and widths are part of the layout, the unused arrays
// included: the static_asserts stop the build when a checked offset or size moves.
inline constexpr int zoom_picture_size = 256;
inline constexpr int zoom_window_columns = 192;
inline constexpr int zoom_window_rows = 200;

#pragma pack(push, 1)

// 256 rows of 256 colour indices; pixel (u, v) at byte 256 v + u.
struct FirstZoomingPictureBlock {
    std::uint8_t zoom_picture[zoom_picture_size * zoom_picture_size];
};

struct SecondZoomingPictureBlock {
    std::int16_t sine_table[256];
    std::int16_t zoom_factor;
    std::int16_t zoom_draw_offset;
    std::int16_t zoom_page_flag;
    std::uint8_t fade_in_palette[768];
    std::uint8_t flash_palette[768];
    std::uint8_t zoom_target_palette[768];
    std::int16_t zoom_column_table[zoom_window_columns];  // plane by plane, 48 words each
    std::uint8_t unused_after_columns[16];
    std::uint16_t zoom_row_table[zoom_window_rows];
    std::int16_t plane_offset_table[4];
    // A single byte, so the words after it sit at odd offsets (zoom_angle at 3631). Without the
    // one-byte packing, padding would shift them and the asserts below would fail.
    std::int8_t fade_step;
    std::int16_t zoom_angle;
    std::int16_t zoom_base;
    std::int16_t zoom_frame;
    std::uint8_t unused_last[11];
};

#pragma pack(pop)

static_assert(sizeof(FirstZoomingPictureBlock) == 65536);
static_assert(sizeof(SecondZoomingPictureBlock) == 3648);
static_assert(offsetof(SecondZoomingPictureBlock, zoom_factor) == 512);
static_assert(offsetof(SecondZoomingPictureBlock, fade_in_palette) == 518);
static_assert(offsetof(SecondZoomingPictureBlock, flash_palette) == 1286);
static_assert(offsetof(SecondZoomingPictureBlock, zoom_target_palette) == 2054);
static_assert(offsetof(SecondZoomingPictureBlock, zoom_column_table) == 2822);
static_assert(offsetof(SecondZoomingPictureBlock, zoom_row_table) == 3222);
static_assert(offsetof(SecondZoomingPictureBlock, plane_offset_table) == 3622);
static_assert(offsetof(SecondZoomingPictureBlock, fade_step) == 3630);
static_assert(offsetof(SecondZoomingPictureBlock, zoom_angle) == 3631);
static_assert(offsetof(SecondZoomingPictureBlock, zoom_frame) == 3635);

namespace zooming_picture_building {

// Writes one value to all three components. colour must be 0 to 255: 255 fills bytes 765 to 767,
// the last of the palette.
constexpr void set_colour(SecondZoomingPictureBlock& block, int colour, std::uint8_t grey) {
    for (int i = 0; i < 3; ++i) block.zoom_target_palette[3 * colour + i] = grey;
}

// The window's black and the picture's colours 1..79 come with the artwork;
// the greys of the layout and the white lines are fixed.
constexpr void store_target_colours(SecondZoomingPictureBlock& block) {
    for (std::size_t i = 0; i < sizeof asset::zoom_picture_palette; ++i)
        block.zoom_target_palette[i] = asset::zoom_picture_palette[i];
    set_colour(block, 252, 17);
    set_colour(block, 253, 22);
    set_colour(block, 254, 31);
    set_colour(block, 255, 63);
}

}  // namespace zooming_picture_building

constexpr FirstZoomingPictureBlock stored_first_zooming_picture_block() {
    FirstZoomingPictureBlock block{};
    copy_bytes(block.zoom_picture, asset::zoom_picture_rows);
    return block;
}

constexpr SecondZoomingPictureBlock stored_second_zooming_picture_block() {
    // Zeroes the members not set below, among them fade_in_palette, the column and row tables,
    // zoom_page_flag and zoom_frame.
    SecondZoomingPictureBlock block{};
    for (int i = 0; i < 256; ++i) block.sine_table[i] = sine_entry(i);
    block.zoom_factor = 256;
    block.zoom_draw_offset = zoom_right_page;
    // 63 in each component is the white that colour 255 has in the target palette.
    fill_bytes(block.flash_palette, 63);
    zooming_picture_building::store_target_colours(block);
    // Gives 0, 96, 192 and 288: 96 bytes are the 48 words of one plane in zoom_column_table.
    for (int p = 0; p < 4; ++p) block.plane_offset_table[p] = static_cast<std::int16_t>(96 * p);
    block.zoom_base = 384;
    return block;
}
