// Indexed PNG files with a full 256-entry palette of 6-bit DAC colours, and an
// enlarged RGB preview of a picture for looking at it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;  // 0..63, the DAC's range
};
using Palette = std::array<Colour, 256>;

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top first
    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Each component v is stored as (v * 255 + 31) / 63.
void write_indexed_png(const std::string& path, const IndexedPicture& picture,
                       const Palette& palette);

// Each pixel becomes a block of scale_x by scale_y RGB pixels.
void write_preview_png(const std::string& path, const IndexedPicture& picture,
                       const Palette& palette, int scale_x, int scale_y);
