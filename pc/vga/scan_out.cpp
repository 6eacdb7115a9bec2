/*
 * Draws one whole picture from the VGA's registers, video memory and DAC into a frame of palette
 * indices. scan_out walks the displayed lines with the CRTC's row start and row scan counters and
 * hands each line to text_line or graphics_line, which turn counter values into plane offsets
 * through Addressing. Registers are read once per call, so the picture shows a single register
 * state from top to bottom. What text needs from the attribute, sequencer and cursor registers is
 * worked out before the first line.
 */
#include "pc/vga/scan_out.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pc::vga {
namespace {

// A cell is the bytes of all planes at one plane offset, side by side, so plane p of offset n lies
// at n * cell_bytes + p.
constexpr std::size_t cell_bytes = VideoMemory::plane_count;

// How the CRTC turns its memory address counter into a plane offset.
struct Addressing {
    enum Mode { byte, word, doubleword } mode;
    bool wrap_bit_15;  // word mode: MA 15 (rather than MA 13) appears on address bit 0

    // The doubleword bit is tested first because it overrides the byte mode bit.
    static Addressing from(const Registers& registers) {
        const std::uint8_t mode_control = registers.crtc[crtc_mode_control];
        if (registers.crtc[crtc_underline_location] & underline_doubleword)
            return {doubleword, false};
        return {mode_control & mode_control_byte_mode ? byte : word,
                (mode_control & mode_control_address_wrap) != 0};
    }
    // The bits shifted out at the top come back at the bottom. In word mode without wrap_bit_15,
    // counter 2001h gives 4003h: 4002h from the shift, plus MA 13 on bit 0.
    std::uint16_t offset(std::uint16_t counter) const {
        switch (mode) {
            case byte:
                return counter;
            case word:
                return static_cast<std::uint16_t>(
                    counter << 1 | (wrap_bit_15 ? counter >> 15 : counter >> 13 & 1));
            case doubleword:
                break;
        }
        // A rotation left by two: counter 4001h gives 0005h.
        return static_cast<std::uint16_t>(counter << 2 | counter >> 14);
    }
};

// 256 colours: each character clock fetches one cell, four pixels, planes 0-3.
void graphics_line(const std::uint8_t* cells, Addressing addressing, std::uint16_t row_start,
                   int characters, std::uint8_t* out) {
    // The sum is an int and does not wrap, so a row that runs past offset FFFFh fails this test
    // and is left to the loop below, which wraps.
    if (addressing.mode == Addressing::byte && row_start + characters <= 65536) {
        std::memcpy(out, cells + row_start * cell_bytes,
                    static_cast<std::size_t>(characters) * cell_bytes);
        return;
    }
    // Doubleword addressing short of the counter's wrap: every fourth cell.
    if (addressing.mode == Addressing::doubleword && row_start + characters <= 0x4000) {
        // Below 4000h the counter's top two bits are zero, so nothing rotates into the low bits
        // and the offset is exactly four times the counter.
        const std::uint8_t* cell = cells + std::size_t{row_start} * 4 * cell_bytes;
        for (int c = 0; c < characters; ++c, cell += 4 * cell_bytes)
            std::memcpy(out + c * cell_bytes, cell, cell_bytes);
        return;
    }
    for (int c = 0; c < characters; ++c) {
        const std::uint16_t offset = addressing.offset(static_cast<std::uint16_t>(row_start + c));
        std::memcpy(out + c * cell_bytes, cells + offset * cell_bytes, cell_bytes);
    }
}

// Eight dots of a glyph row as byte masks, the leftmost dot (bit 7) first.
constexpr std::array<std::uint64_t, 256> dot_masks = [] {
    // Dot 0 goes to the lowest byte, which a little-endian host stores first: row 81h becomes
    // FF000000000000FFh.
    std::array<std::uint64_t, 256> masks{};
    for (unsigned row = 0; row < 256; ++row)
        for (unsigned dot = 0; dot < 8; ++dot)
            if (row >> (7 - dot) & 1) masks[row] |= std::uint64_t{0xFF} << (8 * dot);
    return masks;
}();

// How one attribute byte draws, worked out once a frame for all 256.
struct AttributeLook {
    std::uint64_t fore = 0;        // the foreground DAC index in all eight bytes
    std::uint64_t back = 0;        // the background likewise
    std::uint16_t font_base = 0;   // plane 2 offset of the character map bit 3 selects
    std::uint8_t dot_mask = 0xFF;  // 0 while a blinking character is dark
};

struct TextSettings {
    std::array<AttributeLook, 256> looks{};
    std::array<std::uint8_t, 256> ninth_dot_mask{};  // 1 where dot 8 repeats into dot 9
    bool nine_dots = true;
    std::int32_t cursor_location = -1;  // none while off or in its dark phase
    int cursor_first_line = 0;
    int cursor_last_line = 0;

    // Maps 0-3 lie 16 KB apart and maps 4-7 fill the 8 KB gaps after them, so map 5 starts at
    // 4000h + 2000h = 6000h.
    static std::uint16_t font_base(int map) {
        return static_cast<std::uint16_t>((map & 3) * 0x4000 + (map >> 2) * 0x2000);
    }
    static TextSettings from(const Registers& registers, std::uint64_t frame_number) {
        TextSettings text;
        const std::uint8_t mode_control = registers.attribute[ac_mode_control];
        const std::uint8_t color_select = registers.attribute[ac_color_select];
        std::array<std::uint8_t, 16> colour_of{};  // text colour -> DAC index
        for (std::size_t colour = 0; colour < 16; ++colour) {
            int index = registers.attribute[ac_palette_first + colour] & palette_colour;
            if (mode_control & attribute_mode_p54_select)
                index = (index & 0x0F) | (color_select & color_select_p54) << 4;
            colour_of[colour] =
                static_cast<std::uint8_t>(index | (color_select & color_select_p76) << 4);
        }
        const std::uint8_t maps = registers.sequencer[seq_character_map_select];
        // Each map number's third bit sits apart from its lower two: bit 5 for map A, bit 4 for
        // map B. A register value of 20h selects map 4 for A and map 0 for B.
        const std::uint16_t font_base_a = font_base((maps >> 2 & 3) | (maps >> 3 & 4));
        const std::uint16_t font_base_b = font_base((maps & 3) | (maps >> 2 & 4));
        // Attribute bit 7 blinks (or, with blinking off, brightens the
        // background); characters blink with a period of 32 frames.
        const bool blink = mode_control & attribute_mode_blink;
        // Frames 0-15 of each 32 are lit, 16-31 dark.
        const bool blink_dark = (frame_number >> 4 & 1) != 0;
        for (std::size_t attribute = 0; attribute < 256; ++attribute) {
            AttributeLook& look = text.looks[attribute];
            // The multiplication copies the index into all eight bytes: 14h becomes
            // 1414141414141414h.
            look.fore = colour_of[attribute & 0x0F] * 0x0101010101010101u;
            // With blinking on, bit 7 no longer counts as colour: attribute 9Fh has background 1,
            // and background 9 with blinking off.
            look.back =
                colour_of[blink ? attribute >> 4 & 7 : attribute >> 4] * 0x0101010101010101u;
            look.font_base = attribute & 0x08 ? font_base_a : font_base_b;
            look.dot_mask = blink && (attribute & 0x80) && blink_dark ? 0x00 : 0xFF;
        }
        if (mode_control & attribute_mode_line_graphics)  // C0h-DFh run on into the ninth dot
            std::fill(text.ninth_dot_mask.begin() + 0xC0, text.ninth_dot_mask.begin() + 0xE0, 1);
        text.nine_dots = registers.nine_dot_characters();
        // The cursor blinks with a period of 16 frames.
        const std::uint8_t cursor_start = registers.crtc[crtc_cursor_start];
        // When this fails, the location stays -1, which no 16-bit counter can equal.
        if (!(cursor_start & cursor_off) && (frame_number >> 3 & 1) == 0)
            text.cursor_location = registers.cursor_location();
        text.cursor_first_line = cursor_start & cursor_line;
        text.cursor_last_line = registers.crtc[crtc_cursor_end] & cursor_line;
        return text;
    }
};

void text_line(const TextSettings& text, const std::uint8_t* cells, Addressing addressing,
               std::uint16_t row_start, int characters, int row_scan, std::uint8_t* out) {
    // A first line beyond the last satisfies no row scan, so no cursor appears.
    const bool cursor_line =
        row_scan >= text.cursor_first_line && row_scan <= text.cursor_last_line;
    const std::int32_t cursor_location = cursor_line ? text.cursor_location : -1;
    const bool nine_dots = text.nine_dots;
    const int width = nine_dots ? 9 : 8;
    for (int c = 0; c < characters; ++c, out += width) {
        const auto counter = static_cast<std::uint16_t>(row_start + c);
        const std::uint8_t* cell = cells + addressing.offset(counter) * cell_bytes;
        const std::uint8_t character = cell[0];
        const AttributeLook& look = text.looks[cell[1]];
        // Glyphs are 32 bytes apart whatever the character height: character 41h, row scan 3, is
        // at 41h * 32 + 3 = 823h from the font base.
        const auto glyph_offset =
            static_cast<std::uint16_t>(look.font_base + character * 32 + row_scan);
        std::uint8_t dots = cells[glyph_offset * cell_bytes + 2] & look.dot_mask;
        std::uint8_t ninth = text.ninth_dot_mask[character];
        // The cursor is matched against the counter, not the plane offset. It comes after the
        // blink mask, so it shows over a dark character too.
        if (counter == cursor_location) {  // the cursor fills the whole cell width
            dots = 0xFF;
            ninth = 1;
        }
        // Where the mask byte is FFh the XOR turns back into fore; elsewhere back remains.
        const std::uint64_t eight = look.back ^ ((look.fore ^ look.back) & dot_masks[dots]);
        std::memcpy(out, &eight, 8);
        // The ninth mask is 0 or 1, so it tests only bit 0, the rightmost dot.
        if (nine_dots) out[8] = static_cast<std::uint8_t>(ninth & dots ? look.fore : look.back);
    }
}

}  // namespace

// Mode 13h gives 80 * 4 = 320 by 400, since its 200 rows are each scanned twice. The height stops
// at the vertical total, which the register holds less two, as the line counter gets no further.
PictureSize picture_size(const Registers& registers) {
    const int characters = registers.crtc[crtc_end_horizontal_display] + 1;
    const int dots = registers.text_mode() ? (registers.nine_dot_characters() ? 9 : 8) : 4;
    return {characters * dots,
            std::min(registers.vertical_display_end() + 1, registers.vertical_total() + 2)};
}

// The start address comes from the caller; the one in the registers is not used here.
void scan_out(const Registers& registers, const VideoMemory& memory, const Dac& dac,
              std::uint16_t start_address, std::uint64_t frame_number, Frame& frame) {
    const int characters = registers.crtc[crtc_end_horizontal_display] + 1;
    const PictureSize size = picture_size(registers);
    const int lines = size.height;
    const bool text_mode = registers.text_mode();
    const TextSettings text =
        text_mode ? TextSettings::from(registers, frame_number) : TextSettings{};
    frame.width = size.width;
    frame.height = lines;
    frame.pixels.resize(static_cast<std::size_t>(frame.width) *
                        static_cast<std::size_t>(frame.height));
    dac.expand(frame.palette);

    const Addressing addressing = Addressing::from(registers);
    const std::uint8_t maximum_scan_line = registers.crtc[crtc_maximum_scan_line];
    const int last_row_scan = maximum_scan_line & scan_line_count;
    const bool double_scan = maximum_scan_line & scan_line_doubling;
    const int line_compare = registers.line_compare();
    // The Offset register counts words: 28h moves the counter by 80 per row.
    const auto row_step = static_cast<std::uint16_t>(2 * registers.crtc[crtc_offset]);
    const std::uint8_t* cells = memory.cells();

    std::uint16_t row_start = start_address;
    // The preset shortens only the first row: 4 with 16-line characters leaves 12 lines of it.
    int row_scan = registers.crtc[crtc_preset_row_scan] & row_scan_count;
    bool second_of_pair = false;
    std::uint8_t* out = frame.pixels.data();
    // A graphics line depends only on its row start within one picture, so an equal row start
    // allows copying the line above. The pointer stays valid because the pixels are not resized in
    // the loop.
    const std::uint8_t* previous = nullptr;
    std::uint16_t previous_row_start = 0;
    for (int line = 0; line < lines; ++line, out += frame.width) {
        if (text_mode) {
            text_line(text, cells, addressing, row_start, characters, row_scan, out);
        } else if (previous != nullptr && row_start == previous_row_start) {
            std::memcpy(out, previous, static_cast<std::size_t>(frame.width));  // a repeated row
        } else {
            graphics_line(cells, addressing, row_start, characters, out);
        }
        previous = out;
        previous_row_start = row_start;

        // The line after Line Compare shows memory from offset 0.
        if (line == line_compare) {
            row_start = 0;
            row_scan = 0;
            second_of_pair = false;
            continue;
        }
        // Doubled lines: the row scan counter moves on every second line.
        if (double_scan && (second_of_pair = !second_of_pair)) continue;
        // Testing with >= also ends a row whose preset began beyond the last row scan.
        if (row_scan >= last_row_scan) {
            row_scan = 0;
            row_start = static_cast<std::uint16_t>(row_start + row_step);
        } else {
            ++row_scan;
        }
    }
}

}  // namespace pc::vga
