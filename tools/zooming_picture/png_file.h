// Minimal PNG writer: an indexed picture with its full palette, or an RGB
// preview.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// `dac` holds 6-bit components; each is stored as the 8-bit value (v * 255 + 31) / 63.
void write_indexed_png(const std::string& path, int width, int height,
                       const std::vector<std::uint8_t>& pixels,
                       const std::array<std::array<std::uint8_t, 3>, 256>& dac);

// Three bytes a pixel, 8-bit components.
void write_rgb_png(const std::string& path, int width, int height,
                   const std::vector<std::uint8_t>& rgb);
