// Mode 03h: characters drawn from the font in plane 2, nine dots wide, with
// the attribute colours, blinking and the cursor.
#include <gtest/gtest.h>

#include <string>

#include "pc/vga/text_font.h"
#include "tests/pc/vga_driver.h"

namespace {

using vga_test::VgaDriver;

void put_text(VgaDriver& vga, int row, int column, const std::string& text,
              std::uint8_t attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto at = static_cast<std::uint16_t>((row * 80 + column + static_cast<int>(i)) * 2);
        vga.bus->text_write8(vga.bus->pc, at, static_cast<std::uint8_t>(text[i]));
        vga.bus->text_write8(vga.bus->pc, static_cast<std::uint16_t>(at + 1), attribute);
    }
}

std::uint8_t pixel(const pc::Frame& frame, int x, int y) {
    return frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
}

// Checks one character cell: glyph dots in `fore`, the rest in `back`; the
// ninth dot repeats the eighth for line-graphics characters only.
void expect_cell(const pc::Frame& frame, int row, int column, std::uint8_t character,
                 std::uint8_t fore, std::uint8_t back) {
    for (int line = 0; line < 16; ++line) {
        const std::uint8_t dots = pc::vga::text_font_8x16[character * 16 + line];
        for (int dot = 0; dot < 9; ++dot) {
            const bool line_graphics = character >= 0xC0 && character <= 0xDF;
            const bool set = dot < 8 ? (dots >> (7 - dot) & 1) : line_graphics && (dots & 1);
            ASSERT_EQ(pixel(frame, column * 9 + dot, row * 16 + line), set ? fore : back)
                << "character " << int{character} << " line " << line << " dot " << dot;
        }
    }
}

TEST(VgaText, StringShowsAsTheFontsGlyphsIn720By400) {
    VgaDriver vga(0x03);
    const std::string text = "Late Again \xC4\xCD\xB0\xDB";
    put_text(vga, 3, 5, text, 0x1E);
    vga.run_frames(1);
    const pc::Frame& frame = vga.last_frame();
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 400);
    // Yellow on blue: palette registers 0Eh and 01h pick DAC colours 3Eh and 01h.
    for (std::size_t i = 0; i < text.size(); ++i)
        expect_cell(frame, 3, 5 + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), 0x3E,
                    0x01);
    expect_cell(frame, 3, 4, ' ', 0x07, 0x00);
    EXPECT_EQ(frame.palette[0x3E * 3], 255);
    EXPECT_EQ(frame.palette[0x3E * 3 + 2], 85);
}

TEST(VgaText, FontCoversCodePage437) {
    // Every character but the blanks has dots: none fell back to an empty glyph.
    for (int a = 1; a < 256; ++a) {
        if (a == 0x20 || a == 0xFF) continue;  // space and no-break space
        bool any = false;
        for (int line = 0; line < 16; ++line) any |= pc::vga::text_font_8x16[a * 16 + line] != 0;
        EXPECT_TRUE(any) << "character " << a;
    }
}

TEST(VgaText, BlinkingCharactersHideEvery16FramesAndBlinkBitIsNotBright) {
    VgaDriver vga(0x03);
    put_text(vga, 0, 10, "X", 0x8F);
    vga.run_frames(64);
    for (const pc::Frame& frame : vga.recorder.frames) {
        const bool shown = (frame.number >> 4 & 1) == 0;
        expect_cell(frame, 0, 10, shown ? 'X' : ' ', 0x3F, 0x00);
    }
    // With blinking off (Attribute Mode Control bit 3) bit 7 brightens the background.
    vga.in8(vga::input_status_1_port);
    vga.out8(vga::attribute_address_port,
             vga::attribute_palette_address_source | vga::ac_mode_control);
    vga.out8(vga::attribute_address_port, vga::attribute_mode_line_graphics);
    vga.recorder.frames.clear();
    vga.run_frames(32);
    for (const pc::Frame& frame : vga.recorder.frames) expect_cell(frame, 0, 10, 'X', 0x3F, 0x38);
}

TEST(VgaText, CursorShowsOnItsLinesAndBlinksEvery8Frames) {
    VgaDriver vga(0x03);
    vga.crtc(vga::crtc_cursor_location_high, 0x00);
    vga.crtc(vga::crtc_cursor_location_low, 81);  // row 1, column 1
    vga.run_frames(32);
    for (const pc::Frame& frame : vga.recorder.frames) {
        const bool shown = (frame.number >> 3 & 1) == 0;
        for (int line = 0; line < 16; ++line) {
            // Cursor Start 0Dh, Cursor End 0Eh.
            const bool cursor = shown && (line == 13 || line == 14);
            for (int dot = 0; dot < 9; ++dot)
                ASSERT_EQ(pixel(frame, 9 + dot, 16 + line), cursor ? 0x07 : 0x00)
                    << "frame " << frame.number << " line " << line << " dot " << dot;
        }
    }
    vga.crtc(vga::crtc_cursor_start, vga::cursor_off | 0x0D);
    vga.recorder.frames.clear();
    vga.run_frames(16);
    for (const pc::Frame& frame : vga.recorder.frames) expect_cell(frame, 1, 1, ' ', 0x07, 0x00);
}

TEST(VgaText, EightDotCharactersMake640PixelLines) {
    VgaDriver vga(0x03);
    vga.sequencer(vga::seq_clocking_mode, vga::clocking_8_dots);
    vga.run_frames(1);
    EXPECT_EQ(vga.last_frame().width, 640);
}

}  // namespace
