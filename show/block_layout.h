// What every show data block header shares: blocks are byte-exact layouts,
// packed with no padding, words little-endian as the image stores them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the show's blocks hold their words little-endian, as the host does");

// Fills a byte field of a block when the block's stored values are built.
template <std::size_t n>
constexpr void fill_bytes(std::uint8_t (&field)[n], std::uint8_t value) {
    for (std::size_t i = 0; i < n; ++i) field[i] = value;
}

template <std::size_t n>
constexpr void copy_bytes(std::uint8_t (&field)[n], const std::uint8_t (&source)[n]) {
    for (std::size_t i = 0; i < n; ++i) field[i] = source[i];
}

// Sets one colour (red, green, blue, each 0..63) of a palette in a block.
template <std::size_t n>
constexpr void set_colour(std::uint8_t (&palette)[n], int colour, std::uint8_t red,
                          std::uint8_t green, std::uint8_t blue) {
    palette[3 * colour] = red;
    palette[3 * colour + 1] = green;
    palette[3 * colour + 2] = blue;
}
