// The lowest H.264 level for a picture size and frame rate, and for the bits
// of the coded pictures.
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

// Thirty pictures a second, for each stretch its seconds at its bit rate.
std::vector<host::CodedPicture> stream(std::initializer_list<std::pair<int, double>> stretches) {
    std::vector<host::CodedPicture> pictures;
    for (const auto& [seconds, bits_per_s] : stretches)
        for (int i = 0; i < 30 * seconds; ++i)
            pictures.push_back({static_cast<double>(pictures.size()) / 30,
                                static_cast<std::int64_t>(bits_per_s / 30)});
    return pictures;
}

TEST(H264Level, HoldsTheBitsAsTheyCome) {
    const host::H264Level& level_40 = host::lowest_h264_level(1440, 1080, 30, 1);
    ASSERT_EQ(level_40.idc, 40);  // 20 Mbit/s through a 25 Mbit buffer
    struct Case {
        const char* name;
        std::vector<host::CodedPicture> pictures;
        int idc;
    };
    const Case cases[] = {
        {"nothing", {}, 40},
        {"9 Mbit/s", stream({{60, 9e6}}), 40},
        // 20 Mbit more than the rate brings in
        {"a second at 40 Mbit/s", stream({{5, 9e6}, {1, 40e6}, {5, 9e6}}), 40},
        // 40 Mbit more: past 4.0's buffer, and 4.1 takes 50 Mbit/s
        {"two seconds at 40 Mbit/s", stream({{5, 9e6}, {2, 40e6}, {5, 9e6}}), 41},
        {"60 Mbit/s all along", stream({{60, 60e6}}), 50},
        {"one picture past every buffer", {{0, 900'000'000}}, 62},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::level_holding(level_40, c.pictures).idc, c.idc) << c.name;
    // A higher level to begin with stays.
    EXPECT_EQ(host::level_holding(host::lowest_h264_level(1440, 1080, 70, 1), {}).idc, 42);
}

}  // namespace
