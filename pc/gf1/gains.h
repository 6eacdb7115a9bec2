// The GF1's output gains as fixed-point factors (65536 = unity).
#pragma once

#include <cstdint>

namespace pc::gf1 {

inline constexpr std::int32_t unity_gain = 65536;

// A 12-bit logarithmic volume level: 4095 is full scale and each step is
// 1/256 of an octave (about 0.0235 dB).
std::int32_t volume_gain(std::uint16_t level);

// Constant-power pan: position 0 is hard left, 15 hard right.
std::int32_t pan_gain_left(std::uint8_t pan);
std::int32_t pan_gain_right(std::uint8_t pan);

}  // namespace pc::gf1
