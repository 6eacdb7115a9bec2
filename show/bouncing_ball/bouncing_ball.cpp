#include "show/bouncing_ball/bouncing_ball.h"

#include <cstdint>

#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/bouncing_ball/bounce_drawing.h"
#include "show/bouncing_ball/bounce_geometry.h"
#include "show/show.h"
#include "show/show_image.h"
#include "show/video_mode_registers.h"
#include "show/video_modes.h"

namespace {

constexpr std::uint8_t bios_mode_13h = 0x13;
constexpr std::uint8_t offset_160_byte_rows = 0x50;
constexpr std::uint32_t cleared_bytes = 65535;

constexpr std::uint16_t palette_bytes = 3 * bounce_palette_colours;
constexpr std::uint16_t first_view_start = first_view_row * bounce_row_bytes;  // the left page

// The wall from the view's first row down to the horizon, the floor from the
// horizon to the view's last row, at the left page's last byte.
constexpr std::int16_t wipe_columns = bounce_screen_width;
constexpr std::uint16_t wall_wipe_start = first_view_start;
constexpr int wall_wipe_rows = horizon_row - first_view_row;
constexpr std::uint16_t floor_wipe_start = horizon_row * bounce_row_bytes + bounce_right_page - 1;
constexpr int floor_wipe_rows = first_view_row + bounce_screen_rows - horizon_row;

constexpr std::uint32_t wall_bytes = horizon_row * bounce_row_bytes;  // both pages
constexpr std::uint16_t floor_start = horizon_row * bounce_row_bytes;
constexpr std::uint32_t floor_bytes = 2 * 5487;  // to the first 94 bytes of row 409

constexpr std::int16_t bounce_frames = 815;
constexpr std::int16_t pan_from_frame = 670;
constexpr int floor_line_row = 380;
constexpr std::int16_t squash_step = 10;

constexpr int closing_first_row = 30;
constexpr std::uint16_t closing_view_start = closing_first_row * bounce_row_bytes;
constexpr int closing_rows = bounce_screen_rows;
constexpr std::uint32_t half_row_bytes = bounce_screen_width / 2 / 4;  // on all planes

}  // namespace

void set_up_bounce_screen() {
    platform::bios_set_mode(bios_mode_13h);
    unchain_video_memory();
    platform::write_crtc(vga::crtc_underline_location, 0x00);
    platform::write_crtc(vga::crtc_mode_control, byte_mode_control);
    platform::set_offset(offset_160_byte_rows);
    platform::video_fill(0, 0, cleared_bytes);  // the Map Mask is still 0Fh from the mode set
}

namespace {

std::uint8_t next_plane_up(std::uint8_t plane) {
    return static_cast<std::uint8_t>((plane + 1) & 3);
}
std::uint8_t next_plane_down(std::uint8_t plane) {
    return static_cast<std::uint8_t>((plane - 1) & 3);
}

// One pixel column of wall from the left edge and one of floor from the
// right edge per frame; the badge is redrawn in front of the floor.
void wipe_in_background() {
    BounceBlock& b = show_image.bounce_block;
    for (; b.wipe_column != wipe_columns; ++b.wipe_column) {
        const int byte = b.wipe_column / 4;
        platform::set_map_mask(static_cast<std::uint8_t>(1 << b.left_wipe_plane));
        b.left_wipe_plane = next_plane_up(b.left_wipe_plane);
        for (int i = 0; i < wall_wipe_rows; ++i)
            platform::video_write8(
                static_cast<std::uint16_t>(wall_wipe_start + byte + bounce_row_bytes * i),
                wall_colour);
        platform::set_map_mask(static_cast<std::uint8_t>(1 << b.right_wipe_plane));
        b.right_wipe_plane = next_plane_down(b.right_wipe_plane);
        for (int i = 0; i < floor_wipe_rows; ++i)
            platform::video_write8(
                static_cast<std::uint16_t>(floor_wipe_start - byte + bounce_row_bytes * i),
                floor_colour);
        draw_badge();
        wait_vertical_retrace();
    }
}

// Both pages, all rows: wall, then floor, then the badge on each page.
void paint_background() {
    BounceBlock& b = show_image.bounce_block;
    platform::set_map_mask(vga::map_mask_all_planes);
    platform::video_fill(0, wall_colour, wall_bytes);
    wait_vertical_retrace();
    platform::video_fill(floor_start, floor_colour, floor_bytes);
    draw_badge();
    b.badge_offset = bounce_right_page;
    draw_badge();
    build_bounce_column_table();
}

// Gravity pulls; while the ball is squashed against the floor line the
// squash force grows and brakes it. The rebound takes the free-fall speed
// remembered before the landing, so the ball keeps bouncing.
void move_bounce_ball() {
    BounceBlock& b = show_image.bounce_block;
    if (b.ball_velocity < 0) b.squash_force = 0;
    if (b.ball_velocity < 0 && b.impact_velocity != 0) {
        b.ball_velocity = static_cast<std::int16_t>(-b.impact_velocity);
        b.squash_force = 0;
        b.impact_velocity = 0;
    }
    if (b.squash_force == 0 && b.ball_velocity > 0) b.impact_velocity = b.ball_velocity;
    b.ball_velocity = static_cast<std::int16_t>(b.ball_velocity + b.ball_gravity - b.squash_force);
    b.ball_top = static_cast<std::int16_t>(b.ball_top + (b.ball_velocity >> 5));
    b.ball_bottom = static_cast<std::int16_t>(b.ball_top + bounce_ball_rows);
    if (b.ball_bottom > floor_line_row) {
        b.ball_bottom = floor_line_row;
        b.squash_force = static_cast<std::int16_t>(b.squash_force + squash_step);
    }
    b.ball_height = static_cast<std::int16_t>(b.ball_bottom - b.ball_top);
}

// Draws into one page while the other is shown; the page just drawn is
// shown from the next frame on. Late in the bounce the view pans upwards.
void bounce() {
    BounceBlock& b = show_image.bounce_block;
    while (b.scene_frame != bounce_frames) {
        move_bounce_ball();
        b.page_flag ^= 1;
        const bool left_page = b.page_flag == 1;
        b.draw_offset = left_page ? bounce_left_page : bounce_right_page;
        const std::uint16_t page_start = left_page ? b.left_page_start : b.right_page_start;
        erase_bounce_ball();
        build_bounce_row_table();
        draw_bounce_ball();
        platform::set_display_start(page_start);
        wait_vertical_retrace();
        if (++b.scene_frame >= pan_from_frame) {
            b.left_page_start = static_cast<std::uint16_t>(b.left_page_start - bounce_row_bytes);
            b.right_page_start = static_cast<std::uint16_t>(b.right_page_start - bounce_row_bytes);
        }
    }
}

// The left half goes black from the top, the right half from the bottom.
void wipe_out_screen() {
    wait_vertical_retrace();
    platform::set_display_start(closing_view_start);
    wait_vertical_retrace();
    platform::set_map_mask(vga::map_mask_all_planes);
    for (int k = 0; k < closing_rows; ++k) {
        const int top_row = closing_first_row + k;
        const int bottom_row = closing_first_row + closing_rows - 1 - k;
        platform::video_fill(static_cast<std::uint16_t>(bounce_row_bytes * top_row), 0,
                             half_row_bytes);
        platform::video_fill(
            static_cast<std::uint16_t>(bounce_row_bytes * bottom_row + half_row_bytes), 0,
            half_row_bytes);
        wait_vertical_retrace();
    }
}

}  // namespace

void run_bouncing_ball() {
    set_up_bounce_screen();
    load_palette(show_image.bounce_block.palette, palette_bytes);
    platform::set_display_start(first_view_start);
    wipe_in_background();
    paint_background();
    bounce();
    wipe_out_screen();
}
