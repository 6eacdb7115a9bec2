// H.264's levels: how much a decoder of each level takes (the standard's
// table A-1). A stream declares the lowest level that holds its picture size
// and its fastest frame rate; the recording's bit rate stays far below every
// level's (bench/record_bench.sh measures it).
#pragma once

#include <cstdint>

namespace host {

struct H264Level {
    int idc;                         // level_idc: ten times the level
    std::int64_t macroblocks_per_s;  // MaxMBPS
    int frame_macroblocks;           // MaxFS, also the bound of a side: sqrt(8 MaxFS)
};

// The lowest level for `width` x `height` pictures at up to `rate_numerator`
// / `rate_denominator` frames a second (every level also holds the one
// reference picture that the recording's encoder keeps); the highest level
// when none holds them.
const H264Level& lowest_h264_level(int width, int height, std::int64_t rate_numerator,
                                   std::int64_t rate_denominator);

}  // namespace host
