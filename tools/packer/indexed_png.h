// Indexed PNG pictures: colour indices per pixel and the palette, 8 bits per
// component as the file holds them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace packer {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;                  // width x height, top row first
    std::vector<std::array<std::uint8_t, 3>> palette;  // as many entries as the file has
};

// Accepts only palette-based PNGs, of any bit depth; throws PackError otherwise.
IndexedPicture read_indexed_png(const std::filesystem::path& file);
void write_indexed_png(const std::filesystem::path& file, const IndexedPicture& picture);

}  // namespace packer
