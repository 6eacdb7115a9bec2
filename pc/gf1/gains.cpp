/*
 * Turns volume levels and pan positions into fixed-point gains by lookup. Each table is computed
 * on the first call that needs it and stays constant after that; arguments are masked to the table
 * size, so out-of-range values wrap.
 */
#include "pc/gf1/gains.h"

#include <array>
#include <cmath>

namespace pc::gf1 {
namespace {

using VolumeTable = std::array<std::int32_t, 4096>;
using PanTable = std::array<std::int32_t, 16>;

const VolumeTable& volume_table() {
    static const VolumeTable table = [] {
        VolumeTable t{};
        // Level 3839, 256 steps below full scale, gives 32768; level 0 still gives 1, not silence.
        for (int level = 0; level < 4096; ++level)
            t[level] = static_cast<std::int32_t>(
                std::lround(unity_gain * std::exp2((level - 4095) / 256.0)));
        return t;
    }();
    return table;
}

// Right gain of each position; the left gain is the right gain mirrored.
const PanTable& pan_table() {
    static const PanTable table = [] {
        PanTable t{};
        for (int pan = 0; pan < 16; ++pan)
            t[pan] = static_cast<std::int32_t>(std::lround(unity_gain * std::sqrt(pan / 15.0)));
        return t;
    }();
    return table;
}

}  // namespace

std::int32_t volume_gain(std::uint16_t level) {
    return volume_table()[level & 0xFFF];
}
std::int32_t pan_gain_right(std::uint8_t pan) {
    return pan_table()[pan & 15];
}
std::int32_t pan_gain_left(std::uint8_t pan) {
    return pan_table()[15 - (pan & 15)];
}

}  // namespace pc::gf1
