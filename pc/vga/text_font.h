// The 8x16 character font that mode 03h loads into plane 2: 16 rows of 8
// dots per character, top row first, the leftmost dot in bit 7. Generated at
// build time from the console fonts (see tools/make_text_font.cpp).
#pragma once

#include <cstdint>

namespace pc::vga {

extern const std::uint8_t text_font_8x16[256 * 16];

}  // namespace pc::vga
