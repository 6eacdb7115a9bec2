// Indexed PNG files with the full 256-entry palette of 6-bit DAC colours that the packer
// expects, RGB PNGs for previews, and an enlarged preview of an indexed picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using DacColour = std::array<std::uint8_t, 3>;  // red, green, blue, each 0..63
using DacPalette = std::array<DacColour, 256>;

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, top first, one colour index each

    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The 8-bit value a 6-bit DAC component is stored as in a PNG palette.
constexpr std::uint8_t dac_to_byte(std::uint8_t v) {
    return static_cast<std::uint8_t>((v * 255 + 31) / 63);
}

void write_indexed_png(const std::string& path, const IndexedPicture& picture,
                       const DacPalette& palette);

// `rgb` holds three 8-bit components a pixel, row by row.
void write_rgb_png(const std::string& path, int width, int height,
                   const std::vector<std::uint8_t>& rgb);

// Each pixel becomes a block of scale_x by scale_y; the picture repeats tiles x tiles
// times, so that seams of a repeating picture show.
void write_enlarged_png(const std::string& path, const IndexedPicture& picture,
                        const DacPalette& palette, int scale_x, int scale_y, int tiles = 1);
