// The bounce block: the bouncing ball scene's pictures, palette, tables and state.
#pragma once

#include <cstdint>

#include "assets/bouncing_ball_badge_planes.h"
#include "assets/bouncing_ball_palette.h"
#include "assets/bouncing_ball_picture_rows.h"
#include "show/block_layout.h"
#include "show/bouncing_ball/bounce_geometry.h"

// The picture holds one byte per pixel, and the row table always steps by this unscaled width.
inline constexpr int bounce_ball_columns = 128;
inline constexpr int bounce_ball_rows = 105;
inline constexpr int badge_block_bytes = badge_rows * badge_row_bytes;  // one plane's share
inline constexpr int bounce_palette_colours = 34;

#pragma pack(push, 1)

// The drawing and motion code share this state through show_image.
struct BounceBlock {
    std::uint8_t ball_picture[bounce_ball_rows * bounce_ball_columns];
    std::uint8_t badge[4][badge_block_bytes];
    std::uint8_t palette[3 * bounce_palette_colours];
    std::uint8_t unused_after_palette[4];
    // Picture column for each drawn column, x * 128 / ball_width, so at width 128 entry x is x.
    std::int16_t bounce_column_table[bounce_ball_columns];
    // Byte offset of the picture row for each drawn row. At ball_height 70, row 35 takes picture
    // row 35 * 105 / 70 = 52, stored as 52 * 128 = 6656. The height is a divisor, so it must not
    // be 0.
    std::int16_t bounce_row_table[bounce_ball_rows];
    std::int16_t ball_width;
    std::int16_t ball_height;
    std::int16_t unused_after_height;
    std::int16_t draw_offset;
    std::int16_t page_flag;
    // Counted in bytes, not pixels: 24 is pixel 96, which centres 128 pixels in 320.
    std::int16_t ball_left;
    std::int16_t ball_top;
    std::uint8_t unused_after_top[4];
    // Each page was last drawn two frames ago, so one shared value would erase the wrong rows.
    std::int16_t saved_top[2];  // page at offset 80, then page at offset 0
    std::int16_t top_copy;      // overwritten before use
    std::int16_t ball_bottom;
    std::uint8_t floor_tint, unused_after_tint;
    std::uint8_t left_wipe_plane, unused_after_left_wipe;
    std::uint8_t right_wipe_plane, unused_after_right_wipe;
    std::int16_t ball_gravity;
    // In 1/32 row per frame, as move_bounce_ball shifts it right by 5: 64 moves the ball two rows.
    std::int16_t ball_velocity;
    std::int16_t squash_force;
    std::int16_t impact_velocity;
    std::int16_t wipe_column;
    std::int16_t scene_frame;
    std::uint16_t left_page_start;
    std::uint16_t right_page_start;
    std::int16_t badge_offset;
    std::int16_t unused_last;
};

#pragma pack(pop)

// 105 * 128 picture bytes put the badge at 13440, and its 4 * 72 bytes put the palette at 13728.
static_assert(sizeof(BounceBlock) == 14352);
static_assert(offsetof(BounceBlock, badge) == 13440);
static_assert(offsetof(BounceBlock, palette) == 13728);
static_assert(offsetof(BounceBlock, bounce_column_table) == 13834);
static_assert(offsetof(BounceBlock, bounce_row_table) == 14090);
static_assert(offsetof(BounceBlock, ball_width) == 14300);
static_assert(offsetof(BounceBlock, saved_top) == 14318);
static_assert(offsetof(BounceBlock, floor_tint) == 14326);
static_assert(offsetof(BounceBlock, ball_gravity) == 14332);
static_assert(offsetof(BounceBlock, left_page_start) == 14344);
static_assert(offsetof(BounceBlock, badge_offset) == 14348);

// The ball picture's PNG carries the scene's palette: colours 0 to 33.
constexpr BounceBlock stored_bounce_block() {
    // Fields not set below start at 0, from which wipe_column and scene_frame count up.
    BounceBlock block{};
    // Field and source must have the same length, or the call does not compile.
    copy_bytes(block.ball_picture, asset::bouncing_ball_picture_rows);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < badge_block_bytes; ++i)
            block.badge[k][i] = asset::bouncing_ball_badge_planes[badge_block_bytes * k + i];
    copy_bytes(block.palette, asset::bouncing_ball_palette);
    block.ball_width = 128;
    block.ball_height = 105;
    block.ball_left = 24;
    block.ball_top = 100;
    block.top_copy = 20;
    block.ball_bottom = 100;
    // The floor wipe starts at pixel 319, which lies on plane 3.
    block.right_wipe_plane = 3;
    block.ball_gravity = 8;
    block.left_page_start = 32000;
    block.right_page_start = 32080;
    return block;
}
