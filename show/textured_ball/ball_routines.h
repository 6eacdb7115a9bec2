// The textured ball scene's routines and the screen they draw on: two pages
// side by side in rows of 164 bytes of the tweaked 320x282 mode.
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

// Sets the tweaked mode and clears both pages to black.
void set_up_ball_screen();
// Completes the U table, builds the V table and the mask, draws the banner.
void build_ball_tables();
// Redraws the ball area of the page at `draw_page`.
void draw_ball();
