// Virtual time: one integer clock for the whole PC, in picoseconds.
#pragma once

#include <cstdint>

namespace pc {

using Time = std::int64_t;            // picoseconds since power-on
__extension__ using Wide = __int128;  // for exact products of counts and rates

inline constexpr Time picoseconds_per_second = 1'000'000'000'000;
inline constexpr Time bus_cycle_ps = 1'000'000;  // one ISA bus cycle, 1 us
inline constexpr Time never = INT64_MAX;

// `t` in seconds, for people to read.
inline constexpr double to_seconds(Time t) {
    return static_cast<double>(t) / static_cast<double>(picoseconds_per_second);
}

// The time of `count` periods of a clock running at numerator / denominator Hz.
// Devices compute event times from counts since a fixed origin with this, so
// no rounding error ever accumulates.
inline constexpr Time periods_to_ps(std::int64_t count, std::int64_t numerator_hz,
                                    std::int64_t denominator = 1) {
    return static_cast<Time>(static_cast<Wide>(count) * denominator * picoseconds_per_second /
                             numerator_hz);
}

// How many whole periods of such a clock fit into `t`.
inline constexpr std::int64_t ps_to_periods(Time t, std::int64_t numerator_hz,
                                            std::int64_t denominator = 1) {
    return static_cast<std::int64_t>(static_cast<Wide>(t) * numerator_hz /
                                     (static_cast<Wide>(picoseconds_per_second) * denominator));
}

}  // namespace pc
