// Writes the pictures as 8-bit indexed PNG and, for looking at them, as an RGB preview
// stretched to the 4:3 shape a monitor gives mode 13h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette.h"

void write_indexed_png(const std::string& path, const std::vector<uint8_t>& pixels,
                       const Palette& palette);
void write_preview_png(const std::string& path, const std::vector<uint8_t>& pixels,
                       const Palette& palette);

// The 8-bit value a 6-bit DAC component is stored as in a PNG palette.
inline uint8_t dac_to_byte(uint8_t v) {
    return static_cast<uint8_t>((v * 255 + 31) / 63);
}
