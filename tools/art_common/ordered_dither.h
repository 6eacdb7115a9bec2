// 4x4 ordered dithering. The thresholds repeat every 4 pixels in both directions, so a
// tile whose sides are multiples of 4 stays seamless.
#pragma once

#include <algorithm>
#include <cmath>

// The pixel's threshold, in (0, 1).
inline double dither_threshold(int x, int y) {
    static constexpr int bayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (bayer[y & 3][x & 3] + 0.5) / 16.0;
}

// The entry of a ramp of `steps` entries for a position 0..steps - 1 along it: one of the
// two entries around the position, the nearer one more often.
inline int dithered_step(double position, int x, int y, int steps) {
    return std::clamp(static_cast<int>(std::floor(position + dither_threshold(x, y))), 0,
                      steps - 1);
}
