// A frame's 256 colours as the 32-bit pixels a screen takes, opaque: what the
// window's textures and surfaces hold (0xFFRRGGBB), or what a canvas's image
// data holds (red, green, blue, alpha in memory, read as little-endian words,
// as WebAssembly and the page read them).
#pragma once

#include <array>
#include <cstdint>

#include "pc/frame.h"

namespace host {

enum class PixelLayout { xrgb, rgba_bytes };

using Colours = std::array<std::uint32_t, 256>;

Colours palette_colours(const pc::Frame& frame, PixelLayout layout);

}  // namespace host
