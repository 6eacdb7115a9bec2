// The window's own scaling: whole pixels repeated, then a linear scale.
#include "host/window/rgb_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu;

// Two colours, 0 black and 1 white, in the given pixels.
pc::Frame frame(int width, int height, const std::vector<std::uint8_t>& pixels) {
    pc::Frame f;
    f.width = width;
    f.height = height;
    f.pixels = pixels;
    for (int c = 0; c < 3; ++c) f.palette[3 + c] = 255;
    return f;
}

std::vector<std::uint32_t> scaled(const pc::Frame& f, host::IntegerFactors k, int width,
                                  int height) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    host::RgbScaler scaler;
    scaler.scale(f, k, width, height, out.data(), width * 4);
    return out;
}

TEST(RgbScaler, WholeFactorsRepeatEachPixel) {
    const pc::Frame f = frame(2, 2, {0, 1, 1, 0});
    const auto out = scaled(f, {2, 3}, 4, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(out[static_cast<std::size_t>(y) * 4 + x], ((x / 2) ^ (y / 3)) ? white : black)
                << x << "," << y;
}

// Two pixels prescaled to 4, then scaled to 3: the middle sample falls on
// the edge and blends the two halves; the outer ones stay pure.
TEST(RgbScaler, ASampleAcrossAnEdgeBlendsBothColours) {
    const auto out = scaled(frame(2, 1, {0, 1}), {2, 1}, 3, 1);
    EXPECT_EQ(out[0], black);
    EXPECT_EQ(out[1], 0xFF808080u);
    EXPECT_EQ(out[2], white);
}

// Scan lines that repeat (mode 13h doubles them) are scaled across once:
// the picture is the same as from a scaler that has seen other lines before.
TEST(RgbScaler, DoubledLinesScaleAsTheirCopies) {
    const std::vector<std::uint8_t> doubled = {0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1};
    const pc::Frame f = frame(3, 4, doubled);
    const auto out = scaled(f, {2, 2}, 5, 7);
    // The same frame scaled by a fresh scaler after a frame of other lines.
    host::RgbScaler scaler;
    std::vector<std::uint32_t> again(out.size());
    const pc::Frame other = frame(3, 4, {1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0});
    scaler.scale(other, {2, 2}, 5, 7, again.data(), 5 * 4);
    scaler.scale(f, {2, 2}, 5, 7, again.data(), 5 * 4);
    EXPECT_EQ(again, out);
    // Rows 0-1 of the source are alike, rows 2-3 too: so are the picture's
    // top and bottom rows.
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(out[static_cast<std::size_t>(x)], out[static_cast<std::size_t>(5 + x)]);
        EXPECT_EQ(out[static_cast<std::size_t>(6 * 5 + x)], white);
    }
}

}  // namespace
