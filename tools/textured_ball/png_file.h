// Indexed PNG output with the full 256-entry palette the packer expects, and
// an enlarged RGB preview for looking at a picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene_palette.h"

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, one colour index each
};

// Colours past the scene palette are stored black.
void write_indexed_png(const std::string& path, const IndexedPicture& picture);

// Each pixel becomes a scale x scale block; the picture repeats tiles x tiles
// times so that seams show.
void write_preview_png(const std::string& path, const IndexedPicture& picture, int scale,
                       int tiles);

// The 8-bit component a 6-bit DAC value is stored as.
constexpr std::uint8_t dac_to_byte(std::uint8_t v) {
    return static_cast<std::uint8_t>((v * 255 + 31) / 63);
}
