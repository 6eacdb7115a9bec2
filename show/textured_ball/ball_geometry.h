// The textured ball's screen: the tweaked 320x282 mode with rows of 164
// bytes, two pages side by side (display starts 0 and 82), the ball area and
// the banner at the same place on each.
#pragma once

#include <cstdint>

inline constexpr std::uint16_t ball_row_bytes = 164;
inline constexpr std::uint16_t left_page = 0;
inline constexpr std::uint16_t right_page = 82;

// Where table entry (0, 0) and the banner's top-left pixel lie on a page.
inline constexpr int ball_area_left = 80;
inline constexpr int ball_area_top = 40;
inline constexpr int banner_left = 4;
inline constexpr int banner_top = 220;
