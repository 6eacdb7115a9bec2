// The lowest H.264 level for a picture size and frame rate.
#include "host/outputs/h264_level.h"

#include <gtest/gtest.h>

namespace {

TEST(H264Level, IsTheLowestThatHoldsTheSizeAtTheRate) {
    struct Case {
        int width, height;
        std::int64_t numerator, denominator;
        int idc;
    };
    const Case cases[] = {
        {1440, 1080, 283'220, 4'041, 42},  // the default at the VGA's 70.087 Hz
        {1440, 1080, 30, 1, 40},
        {1440, 1080, 60, 1, 42},
        {1920, 1440, 283'220, 4'041, 51},  // 10,800 macroblocks is past level 4.2
        {640, 480, 283'220, 4'041, 31},
        {320, 240, 60, 1, 21},
        {320, 240, 70, 1, 30},  // 21,000 macroblocks a second: past 2.2's 20,250
        {352, 288, 15, 1, 12},  // the size of level 1.1 to 1.3 at their rates
        {7680, 4320, 60, 1, 61},
        {7680, 4320, 240, 1, 62},  // more than any level: the highest
        {4096, 128, 30, 1, 40},    // 256 macroblocks across need 8 MaxFS >= 65,536
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::lowest_h264_level(c.width, c.height, c.numerator, c.denominator).idc, c.idc)
            << c.width << "x" << c.height << " at " << c.numerator << "/" << c.denominator;
}

}  // namespace
