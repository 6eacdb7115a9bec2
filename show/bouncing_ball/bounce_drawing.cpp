#include "show/bouncing_ball/bounce_drawing.h"

#include <cstdint>

#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/bouncing_ball/bounce_geometry.h"
#include "show/show_image.h"

namespace {

constexpr int erase_band_rows = 109;           // a few rows more than the tallest ball
constexpr std::uint32_t ball_band_bytes = 32;  // 128 pixels on all four planes at once
constexpr std::uint8_t floor_tint_on_floor = 2;

constexpr std::uint16_t badge_start = bounce_row_bytes * badge_top + badge_left / 4;
constexpr std::uint8_t badge_first_plane = badge_left % 4;

// Which saved top belongs to the page being drawn: the first word for the
// right page (page_flag 0), the second for the left one.
int saved_top_slot() {
    return show_image.bounce_block.page_flag == 0 ? 0 : 1;
}

std::uint16_t page_address(std::int16_t page_offset, int row, int byte) {
    return static_cast<std::uint16_t>(page_offset + bounce_row_bytes * row + byte);
}

}  // namespace

void build_bounce_column_table() {
    BounceBlock& b = show_image.bounce_block;
    for (int x = 0; x < bounce_ball_columns; ++x)
        b.bounce_column_table[x] = static_cast<std::int16_t>((x * 128) / b.ball_width);
}

void build_bounce_row_table() {
    BounceBlock& b = show_image.bounce_block;
    for (int y = 0; y < bounce_ball_rows; ++y)
        b.bounce_row_table[y] =
            static_cast<std::int16_t>((y * bounce_ball_rows) / b.ball_height * bounce_ball_columns);
}

// Wall colour above the horizon, floor colour from it down: the background
// as it was before the ball was drawn there. Rows past the plane's end wrap
// into its top rows, which the scene never shows.
void erase_bounce_ball() {
    BounceBlock& b = show_image.bounce_block;
    platform::set_map_mask(vga::map_mask_all_planes);
    const int slot = saved_top_slot();
    const int saved_top = b.saved_top[slot];
    std::uint16_t address = page_address(b.draw_offset, saved_top, b.ball_left);
    std::uint8_t colour = wall_colour;
    for (int row = 0; row < erase_band_rows; ++row) {
        platform::video_fill(address, colour, ball_band_bytes);
        address = static_cast<std::uint16_t>(address + bounce_row_bytes);
        if (saved_top + row + 1 >= horizon_row) colour = floor_colour;
    }
    b.saved_top[slot] = b.ball_top;
}

// Plane by plane within a row, so the Map Mask changes four times a row and
// each store carries four pixels of one plane. Every pixel of the ball's
// rectangle is written: the picture's background is the wall colour, and
// the tint turns it into floor colour below the horizon.
void draw_bounce_ball() {
    BounceBlock& b = show_image.bounce_block;
    b.floor_tint = 0;
    std::uint16_t row_start = page_address(b.draw_offset, b.ball_top, b.ball_left);
    const int groups = b.ball_width / 16;
    for (int y = 0; y < b.ball_height; ++y) {
        const std::uint8_t* source = b.ball_picture + b.bounce_row_table[y];
        for (int plane = 0; plane < 4; ++plane) {
            platform::set_map_mask(static_cast<std::uint8_t>(1 << plane));
            for (int g = 0; g < groups; ++g) {
                const int first_column = 16 * g + plane;
                std::uint32_t four_pixels = 0;  // the first pixel in the lowest byte
                for (int i = 3; i >= 0; --i)
                    four_pixels =
                        four_pixels << 8 |
                        static_cast<std::uint8_t>(
                            source[b.bounce_column_table[first_column + 4 * i]] + b.floor_tint);
                platform::video_write32(static_cast<std::uint16_t>(row_start + 4 * g), four_pixels);
            }
        }
        row_start = static_cast<std::uint16_t>(row_start + bounce_row_bytes);
        if (b.ball_top + y + 1 >= horizon_row) b.floor_tint = floor_tint_on_floor;
    }
}

// Block k of the badge holds its columns x with x mod 4 = k; starting on
// the plane of its left column the blocks step through the planes and on to
// the next byte.
void draw_badge() {
    const BounceBlock& b = show_image.bounce_block;
    auto start = static_cast<std::uint16_t>(badge_start + b.badge_offset);
    std::uint8_t plane = badge_first_plane;
    for (int k = 0; k < 4; ++k) {
        platform::set_map_mask(static_cast<std::uint8_t>(1 << plane));
        for (int row = 0; row < badge_rows; ++row)
            platform::video_copy_in(static_cast<std::uint16_t>(start + bounce_row_bytes * row),
                                    b.badge[k] + badge_row_bytes * row, badge_row_bytes);
        if (++plane == 4) {
            plane = 0;
            ++start;
        }
    }
}
