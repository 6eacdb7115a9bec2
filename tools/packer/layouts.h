// The byte layouts that the show's blocks take, made from assets, with the
// checks that keep a wrong asset out of the build.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/packer/indexed_png.h"

namespace packer {

// Colour indices that a picture may use, written as "0-255" or "1-5,13-31,34".
std::set<int> parse_colour_set(const std::string& text);

void check_size(const std::filesystem::path& file, const IndexedPicture& picture, int width,
                int height);
void check_colours(const std::filesystem::path& file, const IndexedPicture& picture,
                   const std::set<int>& allowed);

// Rows top first, one byte per pixel.
std::vector<std::uint8_t> picture_rows(const IndexedPicture& picture);
// Plane by plane (x mod 4), each plane the picture's rows of width / 4 bytes.
std::vector<std::uint8_t> planar_order(const std::filesystem::path& file,
                                       const IndexedPicture& picture);

// The DAC's 6-bit value of an 8-bit entry that is the exact expansion
// (v * 255 + 31) / 63 of one; -1 if it is no such expansion.
int six_bit_value(std::uint8_t eight_bit);
// The first `colours` palette entries as red, green, blue bytes of 0..63.
std::vector<std::uint8_t> six_bit_palette(const std::filesystem::path& file,
                                          const IndexedPicture& picture, int colours);

// Where the glyph of each character lies: offset = row x row_stride +
// column x column_stride, from a glyph map file of lines "<character> <row>
// <column>" (the character may be the word "space"; '#' starts a comment).
struct GlyphMap {
    std::vector<char32_t> characters;
    std::vector<std::uint16_t> offsets;
};
GlyphMap read_glyph_map(const std::filesystem::path& file, int row_stride, int column_stride);

// The glyph offsets of a text file's characters, in reading order. Lines are
// joined with `line_separator` (0 for none); the result must hold exactly
// `count` glyphs.
std::vector<std::uint16_t> glyph_table(const std::filesystem::path& text_file, const GlyphMap& map,
                                       const std::filesystem::path& map_file,
                                       char32_t line_separator, int count);

}  // namespace packer
