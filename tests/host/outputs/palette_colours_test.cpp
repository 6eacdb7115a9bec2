// A frame's palette as the window's pixels and as a canvas's, and the name
// that both front ends give its screenshot.
#include "host/outputs/palette_colours.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/outputs/screenshot_name.h"

namespace {

TEST(PaletteColours, OpaqueInEitherLayout) {
    pc::Frame frame;
    const std::uint8_t colour_7[3] = {0x12, 0x34, 0x56};
    std::memcpy(&frame.palette[3 * 7], colour_7, 3);
    frame.palette[3 * 255] = 0xFF;

    const host::Colours xrgb = host::palette_colours(frame, host::PixelLayout::xrgb);
    EXPECT_EQ(xrgb[7], 0xFF123456u);
    EXPECT_EQ(xrgb[255], 0xFFFF0000u);
    EXPECT_EQ(xrgb[0], 0xFF000000u);

    // Red, green, blue, alpha in memory, as a little-endian machine
    // (WebAssembly) stores the word.
    const host::Colours rgba = host::palette_colours(frame, host::PixelLayout::rgba_bytes);
    EXPECT_EQ(rgba[7], 0xFF563412u);
    EXPECT_EQ(rgba[255], 0xFF0000FFu);
}

TEST(ScreenshotName, IsTheFramesNumberInSixDigits) {
    EXPECT_EQ(host::screenshot_name(0), "late_again_000000.png");
    EXPECT_EQ(host::screenshot_name(4711), "late_again_004711.png");
    EXPECT_EQ(host::screenshot_name(1234567), "late_again_1234567.png");
}

}  // namespace
