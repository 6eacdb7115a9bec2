// The scene's target palette (6-bit DAC values); both pictures are drawn in it.
#pragma once

#include <array>
#include <cstdint>

#include "indexed_png.h"

inline constexpr std::array<DacColour, 32> scene_palette = {{
    {0, 0, 0},   {0, 0, 60},  {0, 40, 20},  {0, 8, 52},  {0, 48, 12}, {0, 60, 0},  {12, 48, 0},
    {0, 24, 36}, {0, 48, 8},  {0, 16, 44},  {0, 32, 28}, {0, 12, 48}, {0, 4, 56},  {8, 48, 0},
    {4, 56, 0},  {0, 44, 16}, {0, 52, 8},   {8, 52, 0},  {0, 28, 32}, {0, 28, 28}, {20, 40, 0},
    {0, 36, 24}, {0, 0, 4},   {0, 56, 4},   {0, 8, 48},  {0, 0, 0},   {24, 36, 0}, {0, 20, 40},
    {16, 44, 0}, {28, 32, 0}, {32, 32, 32}, {0, 0, 0},
}};

// The full palette the PNGs carry: colours past the scene's are black.
constexpr DacPalette png_palette() {
    DacPalette palette{};
    for (std::size_t i = 0; i < scene_palette.size(); ++i) palette[i] = scene_palette[i];
    return palette;
}

inline constexpr std::uint8_t banner_background = 0;
inline constexpr std::uint8_t banner_ink = 30;
