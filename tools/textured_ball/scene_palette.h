// The scene's target palette (6-bit DAC values); both pictures are drawn in it.
#pragma once

#include <array>
#include <cstdint>

using Rgb = std::array<std::uint8_t, 3>;

inline constexpr std::array<Rgb, 32> scene_palette = {{
    {0, 0, 0},   {0, 0, 60},  {0, 40, 20},  {0, 8, 52},  {0, 48, 12}, {0, 60, 0},  {12, 48, 0},
    {0, 24, 36}, {0, 48, 8},  {0, 16, 44},  {0, 32, 28}, {0, 12, 48}, {0, 4, 56},  {8, 48, 0},
    {4, 56, 0},  {0, 44, 16}, {0, 52, 8},   {8, 52, 0},  {0, 28, 32}, {0, 28, 28}, {20, 40, 0},
    {0, 36, 24}, {0, 0, 4},   {0, 56, 4},   {0, 8, 48},  {0, 0, 0},   {24, 36, 0}, {0, 20, 40},
    {16, 44, 0}, {28, 32, 0}, {32, 32, 32}, {0, 0, 0},
}};

inline constexpr std::uint8_t banner_background = 0;
inline constexpr std::uint8_t banner_ink = 30;
