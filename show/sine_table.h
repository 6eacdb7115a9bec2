// The show's sines: angle i of 256 steps gives the integer nearest to
// 32767 sin(2 pi i / 256). The tables are stored in the blocks; they are
// computed here when the program is built.
#pragma once

#include <cstdint>

namespace sine_table_building {

inline constexpr double pi = 3.14159265358979323846;

// sin x for 0 <= x <= pi / 2 by its Taylor series; far more terms than the
// 16-bit result needs.
constexpr double sine_of_small_angle(double x) {
    double term = x;
    double sum = x;
    for (int n = 1; n < 20; ++n) {
        term *= -x * x / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

constexpr std::int16_t nearest(double v) {
    return static_cast<std::int16_t>(v < 0 ? -static_cast<int>(-v + 0.5)
                                           : static_cast<int>(v + 0.5));
}

}  // namespace sine_table_building

// Entry i (taken mod 256) of the sine table.
constexpr std::int16_t sine_entry(int i) {
    using namespace sine_table_building;
    const int step = i & 0xFF;
    const int within = step & 63;
    // Each quarter turn mirrors the first one, so only 0..64 steps are computed.
    const int quarter = step >> 6;
    const int from_zero = (quarter & 1) == 0 ? within : 64 - within;
    const double magnitude = 32767.0 * sine_of_small_angle(pi * from_zero / 128.0);
    return nearest(quarter < 2 ? magnitude : -magnitude);
}
