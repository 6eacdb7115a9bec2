// The adapter's ports: read-back, the CRTC write protection, the attribute
// flip-flop, word writes and the DAC.
#include <gtest/gtest.h>

#include "tests/pc/vga_driver.h"

namespace {

using vga_test::VgaDriver;

struct IndexedFile {
    const char* name;
    std::uint16_t index_port;
    int count;
};

TEST(VgaRegisters, EveryIndexedRegisterReadsBackWhatWasWritten) {
    VgaDriver vga(0x13);
    vga.change_crtc(0x11, 0x80, 0x00);  // lift the protection of 00h-07h
    for (const IndexedFile file :
         {IndexedFile{"sequencer", 0x3C4, 5}, IndexedFile{"crtc", 0x3D4, 0x19},
          IndexedFile{"graphics", 0x3CE, 9}}) {
        for (int index = 0; index < file.count; ++index) {
            // Keep the protect bit clear and the clocks sane while writing.
            const auto value = static_cast<std::uint8_t>(index == 0x11 ? 0x0E : 0x5A ^ index * 7);
            vga.out8(file.index_port, static_cast<std::uint8_t>(index));
            vga.out8(static_cast<std::uint16_t>(file.index_port + 1), value);
            EXPECT_EQ(vga.in8(file.index_port), index) << file.name;
            EXPECT_EQ(vga.read_indexed(file.index_port, static_cast<std::uint8_t>(index)), value)
                << file.name << " " << index;
        }
    }
    vga.out8(0x3C2, 0xE7);
    EXPECT_EQ(vga.in8(0x3CC), 0xE7);
}

TEST(VgaRegisters, WordWritesSetIndexAndData) {
    VgaDriver vga(0x13);
    vga.out16(0x3C4, 0x0402);
    vga.out16(0x3CE, 0x0304);
    vga.out16(0x3D4, 0x5213);
    EXPECT_EQ(vga.in8(0x3C4), 0x02);
    EXPECT_EQ(vga.in8(0x3C5), 0x04);
    EXPECT_EQ(vga.in8(0x3CE), 0x04);
    EXPECT_EQ(vga.in8(0x3CF), 0x03);
    EXPECT_EQ(vga.in8(0x3D4), 0x13);
    EXPECT_EQ(vga.in8(0x3D5), 0x52);
}

TEST(VgaRegisters, ProtectBitGuardsCrtc00To07ButLineCompareBit8) {
    VgaDriver vga(0x13);  // mode 13h leaves 11h = 8Eh: protected
    vga.crtc(0x06, 0x62);
    vga.crtc(0x00, 0x11);
    vga.crtc(0x07, 0x00);  // only bit 4 gets through
    EXPECT_EQ(vga.read_indexed(0x3D4, 0x06), 0xBF);
    EXPECT_EQ(vga.read_indexed(0x3D4, 0x00), 0x5F);
    EXPECT_EQ(vga.read_indexed(0x3D4, 0x07), 0x0F);
    vga.crtc(0x13, 0x51);  // outside the guarded range
    EXPECT_EQ(vga.read_indexed(0x3D4, 0x13), 0x51);

    vga.change_crtc(0x11, 0x80, 0x00);
    vga.crtc(0x06, 0x62);
    vga.crtc(0x07, 0xF0);
    EXPECT_EQ(vga.read_indexed(0x3D4, 0x06), 0x62);
    EXPECT_EQ(vga.read_indexed(0x3D4, 0x07), 0xF0);
}

TEST(VgaRegisters, AttributeFlipFlopAlternatesAndInputStatusResetsIt) {
    VgaDriver vga(0x03);
    vga.in8(0x3DA);
    vga.out8(0x3C0, 0x33);  // index 13h, palette address source on
    vga.out8(0x3C0, 0x05);
    EXPECT_EQ(vga.in8(0x3C0), 0x33);
    EXPECT_EQ(vga.in8(0x3C1), 0x05);
    vga.out8(0x3C0, 0x31);  // an index, then a reset before its data
    vga.in8(0x3DA);
    vga.out8(0x3C0, 0x32);
    vga.out8(0x3C0, 0x07);
    EXPECT_EQ(vga.in8(0x3C0), 0x32);
    EXPECT_EQ(vga.in8(0x3C1), 0x07);
    vga.out8(0x3C0, 0x31);
    EXPECT_EQ(vga.in8(0x3C1), 0x00) << "overscan colour untouched by the interrupted write";
}

TEST(VgaDac, KeepsSixBitsAndMovesOnAfterEveryThirdByteBothWays) {
    VgaDriver vga(0x13);
    vga.out8(0x3C8, 0xFF);
    for (int value : {0x41, 0x02, 0xFF, 0x04, 0x05, 0x06})  // colours 255 and 0
        vga.out8(0x3C9, static_cast<std::uint8_t>(value));
    EXPECT_EQ(vga.in8(0x3C8), 0x01);
    EXPECT_EQ(vga.in8(0x3C7) & 0x03, 0x00);
    vga.out8(0x3C7, 0xFF);
    EXPECT_EQ(vga.in8(0x3C7) & 0x03, 0x03);
    std::vector<int> read;
    for (int i = 0; i < 7; ++i) read.push_back(vga.in8(0x3C9));
    EXPECT_EQ(read,
              (std::vector<int>{0x01, 0x02, 0x3F, 0x04, 0x05, 0x06, 0x00}));  // colour 1 follows

    // A colour is stored only once its third byte arrives.
    vga.out8(0x3C8, 0x10);
    vga.out8(0x3C9, 0x3F);
    vga.out8(0x3C9, 0x3F);
    vga.out8(0x3C7, 0x10);
    EXPECT_EQ(vga.in8(0x3C9), 0x00);
}

TEST(VgaDac, BiosLoadsTheDefaultColours) {
    VgaDriver vga(0x13);
    struct Colour {
        int index, red, green, blue;
    };
    // 6-bit values: CGA colours, greys, the hue circles, and black at the end.
    for (const Colour c : {Colour{0, 0, 0, 0},     {1, 0, 0, 0x2A},       {6, 0x2A, 0x15, 0},
                           {7, 0x2A, 0x2A, 0x2A},  {8, 0x15, 0x15, 0x15}, {14, 0x3F, 0x3F, 0x15},
                           {15, 0x3F, 0x3F, 0x3F}, {16, 0, 0, 0},         {23, 0x18, 0x18, 0x18},
                           {31, 0x3F, 0x3F, 0x3F}, {32, 0, 0, 0x3F},      {33, 0x10, 0, 0x3F},
                           {40, 0x3F, 0, 0},       {44, 0x3F, 0x3F, 0},   {48, 0, 0x3F, 0},
                           {52, 0, 0x3F, 0x3F},    {55, 0, 0x10, 0x3F},   {56, 0x1F, 0x1F, 0x3F},
                           {104, 0, 0, 0x1C},      {176, 0, 0, 0x10},     {247, 0x0B, 0x0C, 0x10},
                           {248, 0, 0, 0},         {255, 0, 0, 0}}) {
        vga.out8(0x3C7, static_cast<std::uint8_t>(c.index));
        EXPECT_EQ(vga.in8(0x3C9), c.red) << c.index;
        EXPECT_EQ(vga.in8(0x3C9), c.green) << c.index;
        EXPECT_EQ(vga.in8(0x3C9), c.blue) << c.index;
    }
    vga.run_frames(1);
    const auto& palette = vga.last_frame().palette;
    EXPECT_EQ(palette[1 * 3 + 2], 170);  // 2Ah as (v * 255 + 31) / 63
    EXPECT_EQ(palette[15 * 3], 255);
    EXPECT_EQ(palette[8 * 3], 85);

    vga.set_mode(0x03);  // text: the 64 EGA colours the palette registers pick from
    for (const Colour c : {Colour{0x06, 0x2A, 0x2A, 0},
                           {0x14, 0x2A, 0x15, 0},
                           {0x38, 0x15, 0x15, 0x15},
                           {0x3E, 0x3F, 0x3F, 0x15},
                           {0x3F, 0x3F, 0x3F, 0x3F}}) {
        vga.out8(0x3C7, static_cast<std::uint8_t>(c.index));
        EXPECT_EQ(vga.in8(0x3C9), c.red) << c.index;
        EXPECT_EQ(vga.in8(0x3C9), c.green) << c.index;
        EXPECT_EQ(vga.in8(0x3C9), c.blue) << c.index;
    }
}

TEST(VgaDac, PelMaskSelectsTheColoursShown) {
    VgaDriver vga(0x13);
    vga.out8(0x3C6, 0x0F);
    EXPECT_EQ(vga.in8(0x3C6), 0x0F);
    vga.run_frames(1);
    const auto& palette = vga.last_frame().palette;
    EXPECT_TRUE(std::equal(palette.begin() + 0x21 * 3, palette.begin() + 0x22 * 3,
                           palette.begin() + 0x01 * 3));
}

}  // namespace
