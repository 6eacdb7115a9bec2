// The bouncing ball scene's screen: the unchained 320x200 mode with rows of
// 160 bytes per plane, two pages side by side in each row, a wall above the
// horizon row and a floor from it down, and the badge on the floor of each
// page.
#pragma once

#include <cstdint>

inline constexpr int bounce_row_bytes = 160;
inline constexpr int bounce_screen_width = 320;
inline constexpr int bounce_screen_rows = 200;
inline constexpr std::int16_t bounce_left_page = 0;  // byte offsets within a row
inline constexpr std::int16_t bounce_right_page = 80;
// The virtual row the view starts at until it pans.
inline constexpr int first_view_row = 200;

inline constexpr int horizon_row = 341;
inline constexpr std::uint8_t wall_colour = 10;
inline constexpr std::uint8_t floor_colour = 12;

// The badge's top-left pixel on a page, and its size: one block of 8 bytes
// a row per plane.
inline constexpr int badge_left = 282;
inline constexpr int badge_top = 386;
inline constexpr int badge_rows = 9;
inline constexpr int badge_row_bytes = 8;
inline constexpr int badge_width = 4 * badge_row_bytes;
