// A PNG file read back as it is stored, for tests of the PNGs the programs write.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

struct ReadPng {
    png_uint_32 width = 0, height = 0;
    int bit_depth = 0, colour_type = 0;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> pixels;  // a byte a pixel: palette pictures only
};

// An empty picture when the file cannot be read as a PNG.
ReadPng read_png(const std::filesystem::path& path);

}  // namespace test_support
