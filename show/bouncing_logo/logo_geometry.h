// What the scene's routines share: the virtual screen's row width, the two
// pages, and the 16-bit words that the state and tables are kept in.
#pragma once

#include <cstdint>

inline constexpr std::int32_t logo_row_bytes = 176;  // 704 pixels, two pages side by side
inline constexpr std::int16_t page_a = 4, page_b = 92;

// Results are kept as the 16-bit words the block stores.
inline constexpr std::int16_t logo_word(std::int32_t v) {
    return static_cast<std::int16_t>(v);
}
