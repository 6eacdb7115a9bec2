// The bouncing ball scene's screen: rows of 160 bytes per plane, a wall
// above the horizon row and a floor from it down.
#pragma once

#include <cstdint>

inline constexpr int bounce_row_bytes = 160;
inline constexpr int horizon_row = 341;
inline constexpr std::uint8_t wall_colour = 10;
inline constexpr std::uint8_t floor_colour = 12;
