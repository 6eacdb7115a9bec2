// What the frames show of video memory: addressing, row repeats, the split
// screen, Offset 0 and the displayed lines.
#include <gtest/gtest.h>

#include <vector>

#include "show/dot_cube/cube_geometry.h"
#include "tests/pc/vga_driver.h"

namespace {

using vga_test::VgaDriver;

// Unchained memory in rows of `row_bytes`, each row telling its number: the
// low byte in planes 0 and 1, the high byte in planes 2 and 3.
void number_rows(VgaDriver& vga, int row_bytes) {
    // Goes on while a row still starts inside the 64K, so the last row may be a partial one.
    for (int row = 0; row * row_bytes < 65536; ++row) {
        const auto first = static_cast<std::uint16_t>(row * row_bytes);
        // Cuts the last row short so the fill does not wrap over row 0. With 80-byte rows, row 819
        // starts at 65520 and gets 16 bytes.
        const auto count = static_cast<std::uint32_t>(std::min(row_bytes, 65536 - row * row_bytes));
        vga.sequencer(vga::seq_map_mask, 0x03);
        vga.bus->video_fill(vga.bus->pc, first, static_cast<std::uint8_t>(row), count);
        vga.sequencer(vga::seq_map_mask, 0x0C);
        vga.bus->video_fill(vga.bus->pc, first, static_cast<std::uint8_t>(row >> 8), count);
    }
    // The mask is left on all planes, not on what it was before the call.
    vga.sequencer(vga::seq_map_mask, vga::map_mask_all_planes);
}

// The row a scan line shows, read from its pixels 0 and 2, and checked at its right end.
int row_on_line(const pc::Frame& frame, int line) {
    const std::uint8_t* pixels = &frame.pixels[static_cast<std::size_t>(line * frame.width)];
    // Pixel x comes from plane x & 3, so pixel 0 has the low byte and pixel 2 the high one: row
    // 300 shows 2Ch and 01h.
    const int row = pixels[0] | pixels[2] << 8;
    // Width is a multiple of four, so these are planes 0 and 2 of the last group; a line that
    // changed rows partway would fail.
    EXPECT_EQ(pixels[frame.width - 4] | pixels[frame.width - 2] << 8, row) << "line " << line;
    return row;
}

std::vector<int> rows_shown(const pc::Frame& frame) {
    std::vector<int> rows;
    for (int line = 0; line < frame.height; ++line) rows.push_back(row_on_line(frame, line));
    return rows;
}

// A frame that shows the memory as it stands now, at the start address set now.
const pc::Frame& next_full_frame(VgaDriver& vga) {
    // The first of the two may have begun before the test's last writes; the second begins after
    // them.
    vga.run_frames(2);
    return vga.last_frame();
}

TEST(VgaScanOut, Mode13hShowsTheLinearPictureWithEveryRowOnTwoLines) {
    VgaDriver vga(0x13);
    // 64000 is 320 by 200, one byte a pixel under chain 4.
    std::vector<std::uint8_t> picture(64000);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint8_t>(i % 320 * 7 + i / 320);
    vga.bus->video_copy_in(vga.bus->pc, 0, picture.data(), 64000);
    const pc::Frame& frame = next_full_frame(vga);
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(frame.pixels[static_cast<std::size_t>(y * 320 + x)],
                      picture[static_cast<std::size_t>(y / 2 * 320 + x)])
                << x << "," << y;
}

TEST(VgaScanOut, LineCompareSplits400LineScreenAfterTheComparedLine) {
    VgaDriver vga(0x13);  // the dot cube's screen: one line a row, split
    vga.unchain();
    // A scan line count of 0 means one line a row; mode 13h starts with two.
    vga.change_crtc(vga::crtc_maximum_scan_line, vga::scan_line_count, 0x00);
    vga.crtc(vga::crtc_offset, cube_row_bytes / 2);
    vga.line_compare(cube_split_line);
    // The start address counts plane bytes here, as unchain chose byte addressing.
    vga.display_start(band_first_row * cube_row_bytes);
    number_rows(vga, cube_row_bytes);
    const pc::Frame& frame = next_full_frame(vga);
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 400);
    const std::vector<int> rows = rows_shown(frame);
    // The compared line itself still belongs to the upper part. The line after it starts again at
    // address 0, whatever the display start, and so shows row 0.
    for (int line = 0; line < 400; ++line)
        ASSERT_EQ(rows[line],
                  line <= cube_split_line ? band_first_row + line : line - cube_split_line - 1)
            << "line " << line;
}

TEST(VgaScanOut, LineCompareCountsPhysicalLinesIn564LineModeWithBits8And9) {
    // 100 needs neither high bit, 150h needs bit 8 and 201h bit 9, so each part of the split
    // number is tried.
    for (const int compare : {100, 0x150, 0x201}) {
        VgaDriver vga(0x13);
        vga.tweak_282_rows();
        vga.line_compare(compare);
        vga.display_start(10 * ball_row_bytes);
        number_rows(vga, ball_row_bytes);
        const pc::Frame& frame = next_full_frame(vga);
        ASSERT_EQ(frame.width, 320);
        ASSERT_EQ(frame.height, 564);
        const std::vector<int> rows = rows_shown(frame);
        for (int line = 0; line < 564; ++line) {
            const int expected = line <= compare ? 10 + line / 2 : (line - compare - 1) / 2;
            ASSERT_EQ(rows[line], expected) << "compare " << compare << ", line " << line;
        }
    }
}

TEST(VgaScanOut, TweakedModeWithoutSplitDoublesItsRows) {
    VgaDriver vga(0x13);
    vga.tweak_282_rows();  // Line Compare 3FFh: beyond the frame
    number_rows(vga, ball_row_bytes);
    const std::vector<int> rows = rows_shown(next_full_frame(vga));
    // 564 lines at two a row end on row 281.
    for (int line = 0; line < 564; ++line) ASSERT_EQ(rows[line], line / 2);
}

TEST(VgaScanOut, OffsetZeroRepeatsOneRowDownTheScreen) {
    VgaDriver vga(0x13);
    vga.unchain();
    vga.change_crtc(vga::crtc_maximum_scan_line, vga::scan_line_count, 0x00);
    // Nothing is added to the address from one row to the next, so each line starts where the
    // first one did.
    vga.crtc(vga::crtc_offset, 0x00);
    number_rows(vga, 80);
    const std::vector<int> rows = rows_shown(next_full_frame(vga));
    EXPECT_EQ(rows, std::vector<int>(400, 0));
}

TEST(VgaScanOut, MaximumScanLineRepeatsRowsAndBit7DoublesLines) {
    struct Case {
        std::uint8_t maximum_scan_line;
        // The low five bits plus one, doubled when bit 7 is set: 81h gives (1 + 1) * 2 = 4. Bit 6
        // belongs to Line Compare, so 41h gives 2, just as 01h does.
        int lines_per_row;
    };
    for (const Case c : {Case{0x00, 1}, Case{0x01, 2}, Case{0x03, 4}, Case{0x80, 2}, Case{0x81, 4},
                         Case{0x41, 2}}) {
        VgaDriver vga(0x13);
        vga.unchain();
        vga.crtc(vga::crtc_maximum_scan_line, c.maximum_scan_line);
        number_rows(vga, 80);
        const std::vector<int> rows = rows_shown(next_full_frame(vga));
        for (int line = 0; line < 400; ++line)
            ASSERT_EQ(rows[line], line / c.lines_per_row)
                << "Maximum Scan Line " << int{c.maximum_scan_line} << ", line " << line;
    }
}

TEST(VgaScanOut, ByteWordAndDoublewordAddressingScaleTheStartAndRowAddresses) {
    struct Case {
        const char* name;
        std::uint8_t underline_location, mode_control;
        int offset_per_character;
    };
    // With the byte mode bit off, addresses are in words unless the underline register asks for
    // doublewords.
    constexpr std::uint8_t word_mode_control = byte_mode_control & ~vga::mode_control_byte_mode;
    for (const Case c :
         {Case{"byte", 0x00, byte_mode_control, 1}, Case{"word", 0x00, word_mode_control, 2},
          Case{"doubleword", vga::underline_doubleword, word_mode_control, 4}}) {
        VgaDriver vga(0x13);
        vga.unchain();
        vga.crtc(vga::crtc_underline_location, c.underline_location);
        vga.crtc(vga::crtc_mode_control, c.mode_control);
        // The start counts characters, so the same 2 means offset 2, 4 or 8 depending on the
        // addressing.
        vga.display_start(2);
        for (int plane = 0; plane < 4; ++plane) {
            vga.sequencer(vga::seq_map_mask, static_cast<std::uint8_t>(1 << plane));
            // 64 offsets are enough, as the farthest one read is (2 + 9) * 4 = 44; 63 << 2 | 3 is
            // 255, so each value still fits a byte.
            for (int offset = 0; offset < 64; ++offset)
                vga.bus->video_write8(vga.bus->pc, static_cast<std::uint16_t>(offset),
                                      static_cast<std::uint8_t>(offset << 2 | plane));
        }
        const pc::Frame& frame = next_full_frame(vga);
        for (int x = 0; x < 40; ++x) {
            // A character is four pixels, one from each plane. In doubleword mode pixel 5 is in
            // the second character: offset (2 + 1) * 4 = 12, plane 1, value 49.
            const int offset = (2 + x / 4) * c.offset_per_character;
            ASSERT_EQ(frame.pixels[static_cast<std::size_t>(x)], offset << 2 | (x & 3))
                << c.name << ", pixel " << x;
        }
    }
}

TEST(VgaScanOut, VerticalDisplayEndSetsTheLinesShown) {
    VgaDriver vga(0x13);
    // The register holds the last line's number, so 13Fh, or 319, gives 320 lines. It lies outside
    // the guarded range and needs no unprotect_crtc.
    vga.crtc(vga::crtc_vertical_display_end, 0x3F);  // 13Fh with Overflow bit 1: 320 lines
    number_rows(vga, 80);
    const pc::Frame& frame = next_full_frame(vga);
    EXPECT_EQ(frame.height, 320);
    // Checks that the buffer shrinks along with the height: 320 pixels a line and one byte a
    // pixel.
    EXPECT_EQ(frame.pixels.size(), 320u * 320u);
}

}  // namespace
