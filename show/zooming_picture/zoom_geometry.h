// The zooming picture's screen: the tweaked 320x282 mode with rows of 164
// bytes, two pages side by side (display starts 0 and 82), the picture
// window and the grey bar at the same place on each.
#pragma once

#include <cstdint>

inline constexpr std::uint16_t zoom_row_bytes = 164;
inline constexpr std::uint16_t zoom_left_page = 0;
inline constexpr std::uint16_t zoom_right_page = 82;
inline constexpr std::uint16_t zoom_pages[2] = {zoom_left_page, zoom_right_page};

// The window's top-left pixel on a page, and its centre in window pixels.
inline constexpr int zoom_window_left = 16;
inline constexpr int zoom_window_top = 45;
inline constexpr int window_centre_column = 96;
inline constexpr int window_centre_row = 100;

// The bar right of the window's lower part, from this row to the screen's end.
inline constexpr int bar_first_row = 159;

// The shutters take this many steps to open, and as many to close.
inline constexpr int shutter_steps = 80;
