// H.264's levels: how much a decoder of each level takes (the standard's
// table A-1). A stream declares the lowest level that holds its picture size
// at its fastest frame rate and the bits of its coded pictures as they come.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

struct H264Level {
    int idc;                         // level_idc: ten times the level
    std::int64_t macroblocks_per_s;  // MaxMBPS
    int frame_macroblocks;           // MaxFS, also the bound of a side: sqrt(8 MaxFS)
    std::int64_t bits_per_s;         // MaxBR, Baseline's
    std::int64_t buffer_bits;        // MaxCPB, Baseline's
};

// The lowest level for `width` x `height` pictures at up to `rate_numerator`
// / `rate_denominator` frames a second (every level also holds the one
// reference picture that the recording's encoder keeps); the highest level
// when none holds them.
const H264Level& lowest_h264_level(int width, int height, std::int64_t rate_numerator,
                                   std::int64_t rate_denominator);

// A coded picture as the decoder takes it: its decoding time and its size.
struct CodedPicture {
    double seconds;
    std::int64_t bits;
};

// The lowest level from `at_least` up whose buffer holds the pictures while
// it fills at the level's bit rate: no run of pictures has more bits than
// the rate brings in over its time plus a full buffer. The highest level
// when none does. `pictures` are in decoding order.
const H264Level& level_holding(const H264Level& at_least,
                               const std::vector<CodedPicture>& pictures);

}  // namespace host
