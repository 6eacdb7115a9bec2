// The window's own scaling, which the page's canvas uses too: whole pixels
// repeated, then a linear scale.
#include "host/outputs/rgb_scaler.h"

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

std::vector<std::uint32_t> scaled(const pc::Frame& f, host::IntegerFactors k, int width, int height,
                                  host::PixelLayout layout = host::PixelLayout::xrgb) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    host::RgbScaler scaler(layout);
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

// Against the taps sample by sample, for factors that leave runs of one,
// two and more samples inside a pixel and blends between them (a text
// mode's 9 columns into 16, 4 rows twice into 7), every pixel a colour of
// its own; in the window's layout (0xFFRRGGBB) and in the canvas's (red,
// green, blue, alpha bytes).
TEST(RgbScaler, EverySampleIsItsTapsBlend) {
    pc::Frame f;
    f.width = 9;
    f.height = 4;
    for (int i = 0; i < 36; ++i) {
        f.pixels.push_back(static_cast<std::uint8_t>(i));
        for (int c = 0; c < 3; ++c)
            f.palette[static_cast<std::size_t>(3 * i + c)] =
                static_cast<std::uint8_t>(i * 7 + c * 50);
    }
    const auto colour = [&](int x, int y, int c) {
        return int{f.palette[static_cast<std::size_t>(
            3 * f.pixels[static_cast<std::size_t>(y * 9 + x)] + c)]};
    };
    const auto mix = [](int a, int b, int weight) {
        return (a * (256 - weight) + b * weight + 128) >> 8;
    };
    for (const auto layout : {host::PixelLayout::xrgb, host::PixelLayout::rgba_bytes})
        for (const host::IntegerFactors k :
             {host::IntegerFactors{1, 2}, host::IntegerFactors{3, 1}}) {
            const auto out = scaled(f, k, 16, 7, layout);
            const auto columns = host::sharp_taps(9, k.x, 16, 1);
            const auto rows = host::sharp_taps(4, k.y, 7, 1);
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 16; ++x) {
                    const host::ScaleTap& cx = columns[static_cast<std::size_t>(x)];
                    const host::ScaleTap& ry = rows[static_cast<std::size_t>(y)];
                    std::uint32_t expected = 0xFF000000u;
                    for (int c = 0; c < 3; ++c) {
                        const int top = mix(colour(cx.first, ry.first, c),
                                            colour(cx.second, ry.first, c), cx.weight);
                        const int bottom = mix(colour(cx.first, ry.second, c),
                                               colour(cx.second, ry.second, c), cx.weight);
                        expected |= static_cast<std::uint32_t>(mix(top, bottom, ry.weight))
                                    << (layout == host::PixelLayout::xrgb ? 16 - 8 * c : 8 * c);
                    }
                    EXPECT_EQ(out[static_cast<std::size_t>(y * 16 + x)], expected)
                        << "factors " << k.x << "x" << k.y << " at " << x << "," << y;
                }
        }
}

// Into a picture it drew before, the scaler writes only the rows that read
// a changed source row, and the picture is what a whole scale gives; a new
// palette or a picture not kept redraws every row.
TEST(RgbScaler, KeptPictureGetsOnlyTheChangedRows) {
    std::vector<std::uint8_t> pixels(4 * 8, 0);
    const pc::Frame before = frame(4, 8, pixels);
    pixels[5 * 4 + 2] = 1;  // row 5 changes
    const pc::Frame after = frame(4, 8, pixels);
    constexpr int width = 7, height = 19;  // 8 rows twice into 19: blends across and down
    host::RgbScaler scaler;
    std::vector<std::uint32_t> out(width * height);
    scaler.scale(before, {2, 2}, width, height, out.data(), width * 4);
    // Rows that must stay as they are are marked, to see that they do.
    constexpr std::uint32_t mark = 0x12345678u;
    const auto taps = host::sharp_taps(8, 2, height, 1);
    std::vector<bool> reads_row_5(height);
    for (int y = 0; y < height; ++y) {
        const host::ScaleTap& tap = taps[static_cast<std::size_t>(y)];
        reads_row_5[static_cast<std::size_t>(y)] = tap.first == 5 || tap.second == 5;
        if (!reads_row_5[static_cast<std::size_t>(y)])
            std::fill_n(out.begin() + y * width, width, mark);
    }
    const auto bands = scaler.scale(after, {2, 2}, width, height, out.data(), width * 4, true);
    const auto whole = scaled(after, {2, 2}, width, height);
    ASSERT_EQ(bands.size(), 1u);
    for (int y = 0; y < height; ++y) {
        const bool written = y >= bands[0].first && y < bands[0].first + bands[0].count;
        EXPECT_EQ(written, reads_row_5[static_cast<std::size_t>(y)]) << "row " << y;
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(out[static_cast<std::size_t>(y * width + x)],
                      written ? whole[static_cast<std::size_t>(y * width + x)] : mark)
                << x << "," << y;
    }
    // The same frame again: nothing to write.
    EXPECT_TRUE(scaler.scale(after, {2, 2}, width, height, out.data(), width * 4, true).empty());
    pc::Frame recoloured = after;
    recoloured.palette[0] = 9;
    const auto all = scaler.scale(recoloured, {2, 2}, width, height, out.data(), width * 4, true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].count, height);
    const auto not_kept = scaler.scale(recoloured, {2, 2}, width, height, out.data(), width * 4);
    ASSERT_EQ(not_kept.size(), 1u);
    EXPECT_EQ(not_kept[0].count, height);
}

}  // namespace
