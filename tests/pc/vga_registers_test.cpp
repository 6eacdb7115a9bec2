// The adapter's ports: read-back, the CRTC write protection, the attribute
// flip-flop, word writes and the DAC.
#include <gtest/gtest.h>

#include "tests/pc/vga_driver.h"

namespace {

using vga_test::VgaDriver;

// Writes the adapter's registers through the ports and reads them back, to pin down which writes
// take effect and how the index, flip-flop and DAC counters move. One loop goes through three
// indexed register files by way of a table; the other tests take the ports with rules of their
// own. Each test builds a new VgaDriver, so no index, half-finished write or colour carries over
// to the next. Inside a test the order of accesses is part of what is checked, since several reads
// and writes move hidden state.
struct IndexedFile {
    const char* name;
    std::uint16_t index_port;
    std::uint16_t data_port;
    // One more than the highest index, so the loop covers 0 to count - 1.
    int count;
};

TEST(VgaRegisters, EveryIndexedRegisterReadsBackWhatWasWritten) {
    VgaDriver vga(0x13);
    // Otherwise CRTC 00h to 07h would keep their mode 13h values and fail the comparison.
    vga.unprotect_crtc();
    for (const IndexedFile file : {IndexedFile{"sequencer", vga::sequencer_index_port,
                                               vga::sequencer_data_port, vga::seq_memory_mode + 1},
                                   IndexedFile{"crtc", vga::crtc_index_port, vga::crtc_data_port,
                                               vga::crtc_line_compare + 1},
                                   IndexedFile{"graphics", vga::graphics_index_port,
                                               vga::graphics_data_port, vga::gc_bit_mask + 1}}) {
        for (int index = 0; index < file.count; ++index) {
            // Keep the protect bit clear and the clocks sane while writing.
            const bool retrace_end =
                file.index_port == vga::crtc_index_port && index == vga::crtc_vertical_retrace_end;
            // Multiplication binds tighter than XOR: index 0 gets 5Ah and index 1 gets 5Dh.
            // Differing values for neighbours expose a write that went to the wrong index.
            const auto value = static_cast<std::uint8_t>(retrace_end ? 0x0E : 0x5A ^ index * 7);
            // Two byte writes exercise the index and data ports separately; word writes have a
            // test of their own.
            vga.out8(file.index_port, static_cast<std::uint8_t>(index));
            vga.out8(file.data_port, value);
            // Has to come before read_indexed, which writes the index again and would hide a
            // failure here.
            EXPECT_EQ(vga.in8(file.index_port), index) << file.name;
            EXPECT_EQ(
                vga.read_indexed(file.index_port, file.data_port, static_cast<std::uint8_t>(index)),
                value)
                << file.name << " " << index;
        }
    }
    // Miscellaneous Output has no index, and is written at one port and read at another.
    vga.out8(vga::misc_output_write_port, 0xE7);
    EXPECT_EQ(vga.in8(vga::misc_output_read_port), 0xE7);
}

TEST(VgaRegisters, WordWritesSetIndexAndData) {
    VgaDriver vga(0x13);
    // The low byte is the index and the high byte the data, so this puts 04h in Map Mask.
    vga.out16(vga::sequencer_index_port, 0x0400 | vga::seq_map_mask);
    vga.out16(vga::graphics_index_port, 0x0300 | vga::gc_read_map_select);
    vga.out16(vga::crtc_index_port, 0x5200 | vga::crtc_offset);
    // The data ports are read without setting an index first, so they show the registers the word
    // writes themselves selected.
    EXPECT_EQ(vga.in8(vga::sequencer_index_port), vga::seq_map_mask);
    EXPECT_EQ(vga.in8(vga::sequencer_data_port), 0x04);
    EXPECT_EQ(vga.in8(vga::graphics_index_port), vga::gc_read_map_select);
    EXPECT_EQ(vga.in8(vga::graphics_data_port), 0x03);
    EXPECT_EQ(vga.in8(vga::crtc_index_port), vga::crtc_offset);
    EXPECT_EQ(vga.in8(vga::crtc_data_port), 0x52);
}

TEST(VgaRegisters, ProtectBitGuardsCrtc00To07ButLineCompareBit8) {
    VgaDriver vga(0x13);  // mode 13h leaves Vertical Retrace End 8Eh: protected
    // These two writes are ignored: the reads below still give the mode's own BFh and 5Fh.
    vga.crtc(vga::crtc_vertical_total, 0x62);
    vga.crtc(vga::crtc_horizontal_total, 0x11);
    vga.crtc(vga::crtc_overflow, 0x00);  // only Line Compare bit 8 gets through
    EXPECT_EQ(vga.read_crtc(vga::crtc_vertical_total), 0xBF);
    EXPECT_EQ(vga.read_crtc(vga::crtc_horizontal_total), 0x5F);
    // Mode 13h sets Overflow to 1Fh. Writing 00h clears only bit 4, Line Compare bit 8, which
    // leaves 0Fh.
    EXPECT_EQ(vga.read_crtc(vga::crtc_overflow), 0x0F);
    vga.crtc(vga::crtc_offset, 0x51);  // outside the guarded range
    EXPECT_EQ(vga.read_crtc(vga::crtc_offset), 0x51);

    vga.unprotect_crtc();
    vga.crtc(vga::crtc_vertical_total, 0x62);
    // F0h flips the low four bits as well as bit 4, so reading it back shows that the whole
    // register now accepts writes.
    vga.crtc(vga::crtc_overflow, 0xF0);
    EXPECT_EQ(vga.read_crtc(vga::crtc_vertical_total), 0x62);
    EXPECT_EQ(vga.read_crtc(vga::crtc_overflow), 0xF0);
}

TEST(VgaRegisters, AttributeFlipFlopAlternatesAndInputStatusResetsIt) {
    constexpr std::uint8_t source = vga::attribute_palette_address_source;
    VgaDriver vga(0x03);
    // Index and data share one port and take turns; this read makes the next write an index,
    // whatever came before.
    vga.in8(vga::input_status_1_port);
    // The source bit travels with each index, as clearing it would take the palette away from the
    // display; it reads back with the index.
    vga.out8(vga::attribute_address_port, source | vga::ac_horizontal_pel_panning);
    vga.out8(vga::attribute_address_port, 0x05);
    EXPECT_EQ(vga.in8(vga::attribute_address_port), source | vga::ac_horizontal_pel_panning);
    EXPECT_EQ(vga.in8(vga::attribute_data_read_port), 0x05);
    // An index, then a reset before its data.
    vga.out8(vga::attribute_address_port, source | vga::ac_overscan_color);
    // Without this read the next write would be taken as the overscan colour's data rather than as
    // a new index.
    vga.in8(vga::input_status_1_port);
    vga.out8(vga::attribute_address_port, source | vga::ac_color_plane_enable);
    vga.out8(vga::attribute_address_port, 0x07);
    EXPECT_EQ(vga.in8(vga::attribute_address_port), source | vga::ac_color_plane_enable);
    EXPECT_EQ(vga.in8(vga::attribute_data_read_port), 0x07);
    // The pair before is complete, so this write is an index again and the port below reads the
    // overscan colour.
    vga.out8(vga::attribute_address_port, source | vga::ac_overscan_color);
    EXPECT_EQ(vga.in8(vga::attribute_data_read_port), 0x00)
        << "overscan colour untouched by the interrupted write";
}

TEST(VgaDac, KeepsSixBitsAndMovesOnAfterEveryThirdByteBothWays) {
    VgaDriver vga(0x13);
    // Starting at 255 makes the second colour wrap round to index 0.
    vga.out8(vga::dac_write_index_port, 0xFF);
    // Only the low six bits are kept, so 41h reads back as 01h and FFh as 3Fh.
    for (int value : {0x41, 0x02, 0xFF, 0x04, 0x05, 0x06})  // colours 255 and 0
        vga.out8(vga::dac_data_port, static_cast<std::uint8_t>(value));
    // Two whole colours moved the index from 255 through 0 to 1.
    EXPECT_EQ(vga.in8(vga::dac_write_index_port), 0x01);
    EXPECT_EQ(vga.in8(vga::dac_state_port) & vga::dac_state_reading, 0x00);
    vga.out8(vga::dac_read_index_port, 0xFF);
    EXPECT_EQ(vga.in8(vga::dac_state_port) & vga::dac_state_reading, 0x03);
    std::vector<int> read;
    // Six reads return the two colours, and the seventh goes on to the red of colour 1, which is 0
    // by default.
    for (int i = 0; i < 7; ++i) read.push_back(vga.in8(vga::dac_data_port));
    EXPECT_EQ(read,
              (std::vector<int>{0x01, 0x02, 0x3F, 0x04, 0x05, 0x06, 0x00}));  // colour 1 follows

    // A colour is stored only once its third byte arrives.
    vga.out8(vga::dac_write_index_port, 0x10);
    vga.out8(vga::dac_data_port, 0x3F);
    vga.out8(vga::dac_data_port, 0x3F);
    // Setting the read index drops the two pending bytes, so colour 16 is still the black that the
    // BIOS loaded.
    vga.out8(vga::dac_read_index_port, 0x10);
    EXPECT_EQ(vga.in8(vga::dac_data_port), 0x00);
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
        // One index write is enough for three reads, which step through red, green and blue.
        vga.out8(vga::dac_read_index_port, static_cast<std::uint8_t>(c.index));
        EXPECT_EQ(vga.in8(vga::dac_data_port), c.red) << c.index;
        EXPECT_EQ(vga.in8(vga::dac_data_port), c.green) << c.index;
        EXPECT_EQ(vga.in8(vga::dac_data_port), c.blue) << c.index;
    }
    // The palette is checked as handed over with a frame, so one has to be finished first.
    vga.run_frames(1);
    const auto& palette = vga.last_frame().palette;
    // Entries are three bytes each, so this is the blue of colour 1: (42 * 255 + 31) / 63 = 170 in
    // whole numbers.
    EXPECT_EQ(palette[1 * 3 + 2], 170);  // 2Ah as (v * 255 + 31) / 63
    EXPECT_EQ(palette[15 * 3], 255);
    EXPECT_EQ(palette[8 * 3], 85);

    vga.set_mode(0x03);  // text: the 64 EGA colours the palette registers pick from
    // Index 06h tells the two tables apart: its green is 15h in mode 13h but 2Ah here, where brown
    // sits at 14h.
    for (const Colour c : {Colour{0x06, 0x2A, 0x2A, 0},
                           {0x14, 0x2A, 0x15, 0},
                           {0x38, 0x15, 0x15, 0x15},
                           {0x3E, 0x3F, 0x3F, 0x15},
                           {0x3F, 0x3F, 0x3F, 0x3F}}) {
        vga.out8(vga::dac_read_index_port, static_cast<std::uint8_t>(c.index));
        EXPECT_EQ(vga.in8(vga::dac_data_port), c.red) << c.index;
        EXPECT_EQ(vga.in8(vga::dac_data_port), c.green) << c.index;
        EXPECT_EQ(vga.in8(vga::dac_data_port), c.blue) << c.index;
    }
}

TEST(VgaDac, PelMaskSelectsTheColoursShown) {
    VgaDriver vga(0x13);
    // The mask is ANDed with the pixel value before the DAC lookup: 21h & 0Fh is 01h.
    vga.out8(vga::pel_mask_port, 0x0F);
    EXPECT_EQ(vga.in8(vga::pel_mask_port), 0x0F);
    vga.run_frames(1);
    const auto& palette = vga.last_frame().palette;
    // The frame's palette already has the mask applied, so entry 21h equals entry 01h. Unmasked
    // they differ: 10h, 0, 3Fh against 0, 0, 2Ah.
    EXPECT_TRUE(std::equal(palette.begin() + 0x21 * 3, palette.begin() + 0x22 * 3,
                           palette.begin() + 0x01 * 3));
}

}  // namespace
