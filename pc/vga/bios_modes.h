// What the video BIOS programs for the two modes it sets: the IBM register
// sets of mode 13h (320x200, 256 colours) and mode 03h (80x25 text, 720x400),
// and the DAC colours each loads.
#pragma once

#include <array>
#include <cstdint>

#include "pc/vga/registers.h"

namespace pc::vga {

extern const Registers mode_13h_registers;
extern const Registers mode_03h_registers;

// The 256-colour default: 16 CGA colours, 16 greys, then nine 24-colour hue
// circles (three intensities by three saturations), then 8 blacks.
std::array<std::uint8_t, 256 * 3> default_256_colour_palette();

// The 64 EGA colours the text palette registers select from: bits 0-2 add
// two thirds of blue, green and red, bits 3-5 one third.
std::array<std::uint8_t, 64 * 3> text_mode_palette();

}  // namespace pc::vga
