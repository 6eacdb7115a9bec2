// What the scene's routines share: the screen (the tweaked 320x282 mode with
// rows of 176 bytes, two pages side by side), the panel drawn into both
// pages, and the 16-bit words that the state and tables are kept in.
#pragma once

#include <cstdint>

inline constexpr std::int32_t logo_row_bytes = 176;  // 704 pixels, two pages side by side
inline constexpr std::int16_t page_a = 4, page_b = 92;
inline constexpr std::int16_t logo_pages[] = {page_a, page_b};
inline constexpr int logo_page_pixels = 4 * (page_b - page_a);  // 352, from a page's start

// The panel: the background, then the upper-left panel, the main panel and
// their overlap, each later one drawn over the earlier.
inline constexpr std::uint8_t panel_background = 32;
struct PanelRectangle {
    std::uint8_t colour;
    int left_byte, top_row, width_bytes, rows;
};
inline constexpr PanelRectangle panel_rectangles[] = {
    {33, 0, 0, 20, 172},
    {34, 10, 40, 70, 242},
    {35, 10, 40, 10, 132},
};

// Results are kept as the 16-bit words the block stores.
inline constexpr std::int16_t logo_word(std::int32_t v) {
    return static_cast<std::int16_t>(v);
}
