// The dot cube's screen: mode 13h unchained in place into rows of 162 bytes,
// one scan line each, 400 lines, split after line 32. Above the split the
// scroller band shows from row 368 on, panned through its ring of columns;
// below it the dot area, whose clean copy sits 80 bytes to the right.
#pragma once

#include <cstdint>

inline constexpr int cube_row_bytes = 162;
inline constexpr int cube_screen_width = 320;
inline constexpr int cube_screen_lines = 400;
inline constexpr int cube_split_line = 32;
inline constexpr std::uint16_t clean_copy_bytes = 80;

// The set-up picture: a grey line over the dot area and over the band, and
// the panel, two rows per colour, drawn into the dot area and its copy.
inline constexpr int dot_area_line_row = 0;
inline constexpr int panel_top_row = 80;
inline constexpr int panel_rows = 288;  // colours 40..183
inline constexpr int panel_left_byte = 10;
inline constexpr int panel_bytes = 25;  // pixels 40..139
inline constexpr int band_line_row = 379;
inline constexpr int band_top_row = 380;
inline constexpr int band_rows = 21;  // rows 380..400

// The band's rows from the one the display starts at, before the pan.
inline constexpr int band_first_row = 368;
inline constexpr int scroller_text_row = 382;
inline constexpr int scroller_glyph_width = 13;   // font columns, one per plane and pan
inline constexpr int scroller_glyph_height = 18;  // rows
// The ring: each of its byte columns stored twice, at c and c + 81, so that
// every pan shows 80 unbroken columns.
inline constexpr int scroller_ring_columns = 81;

// The dot area's centre, where a dot at depth 0 lands.
inline constexpr int dot_centre_x = 160;
inline constexpr int dot_centre_row = 180;
