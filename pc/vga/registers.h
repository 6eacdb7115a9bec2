// The VGA's register file as its index ports address it, and the fields that
// the hardware spreads over several registers.
#pragma once

#include <array>
#include <cstdint>

namespace pc::vga {

// Sequencer, index at 3C4h, data at 3C5h.
inline constexpr std::uint8_t seq_reset = 0x00;  // Seq 00h Reset
inline constexpr std::uint8_t seq_clocking_mode =
    0x01;  // Seq 01h Clocking Mode: 8/9 dots, dot clock / 2
inline constexpr std::uint8_t seq_map_mask = 0x02;  // Seq 02h Map Mask: planes CPU writes reach
inline constexpr std::uint8_t seq_character_map_select =
    0x03;                                              // Seq 03h Character Map Select: font bases
inline constexpr std::uint8_t seq_memory_mode = 0x04;  // Seq 04h Memory Mode: bit 3 Chain 4
inline constexpr std::size_t sequencer_count = 5;

// CRT controller, index at 3D4h, data at 3D5h.
inline constexpr std::uint8_t crtc_horizontal_total = 0x00;  // CRTC 00h: characters per line - 5
inline constexpr std::uint8_t crtc_horizontal_display_end =
    0x01;  // CRTC 01h: displayed characters - 1
inline constexpr std::uint8_t crtc_start_horizontal_blanking = 0x02;  // CRTC 02h
inline constexpr std::uint8_t crtc_end_horizontal_blanking = 0x03;    // CRTC 03h
inline constexpr std::uint8_t crtc_start_horizontal_retrace = 0x04;   // CRTC 04h
inline constexpr std::uint8_t crtc_end_horizontal_retrace = 0x05;     // CRTC 05h
inline constexpr std::uint8_t crtc_vertical_total =
    0x06;  // CRTC 06h: lines per frame - 2, bits 0-7
inline constexpr std::uint8_t crtc_overflow =
    0x07;  // CRTC 07h: bits 8 and 9 of the vertical values
inline constexpr std::uint8_t crtc_preset_row_scan = 0x08;  // CRTC 08h: row scan of the first line
inline constexpr std::uint8_t crtc_maximum_scan_line =
    0x09;                                                // CRTC 09h: lines per row - 1, doubling
inline constexpr std::uint8_t crtc_cursor_start = 0x0A;  // CRTC 0Ah: first cursor line, bit 5 off
inline constexpr std::uint8_t crtc_cursor_end = 0x0B;    // CRTC 0Bh: last cursor line
inline constexpr std::uint8_t crtc_start_address_high = 0x0C;      // CRTC 0Ch
inline constexpr std::uint8_t crtc_start_address_low = 0x0D;       // CRTC 0Dh
inline constexpr std::uint8_t crtc_cursor_location_high = 0x0E;    // CRTC 0Eh
inline constexpr std::uint8_t crtc_cursor_location_low = 0x0F;     // CRTC 0Fh
inline constexpr std::uint8_t crtc_vertical_retrace_start = 0x10;  // CRTC 10h: bits 0-7
inline constexpr std::uint8_t crtc_vertical_retrace_end =
    0x11;  // CRTC 11h: bits 0-3 end, bit 7 protect
inline constexpr std::uint8_t crtc_vertical_display_end =
    0x12;                                          // CRTC 12h: displayed lines - 1, bits 0-7
inline constexpr std::uint8_t crtc_offset = 0x13;  // CRTC 13h Offset: row width in words
inline constexpr std::uint8_t crtc_underline_location =
    0x14;  // CRTC 14h: bit 6 doubleword addressing
inline constexpr std::uint8_t crtc_start_vertical_blanking = 0x15;  // CRTC 15h
inline constexpr std::uint8_t crtc_end_vertical_blanking = 0x16;    // CRTC 16h
inline constexpr std::uint8_t crtc_mode_control = 0x17;  // CRTC 17h: bit 6 byte mode, bit 5 wrap
inline constexpr std::uint8_t crtc_line_compare = 0x18;  // CRTC 18h: split line, bits 0-7
inline constexpr std::size_t crtc_count = 25;

// Graphics controller, index at 3CEh, data at 3CFh.
inline constexpr std::uint8_t gc_set_reset = 0x00;         // GC 00h Set/Reset
inline constexpr std::uint8_t gc_enable_set_reset = 0x01;  // GC 01h Enable Set/Reset
inline constexpr std::uint8_t gc_color_compare = 0x02;     // GC 02h Color Compare
inline constexpr std::uint8_t gc_data_rotate = 0x03;       // GC 03h Data Rotate
inline constexpr std::uint8_t gc_read_map_select =
    0x04;  // GC 04h Read Map Select: plane CPU reads return
inline constexpr std::uint8_t gc_graphics_mode = 0x05;           // GC 05h Graphics Mode
inline constexpr std::uint8_t gc_miscellaneous_graphics = 0x06;  // GC 06h Miscellaneous Graphics
inline constexpr std::uint8_t gc_color_dont_care = 0x07;         // GC 07h Color Don't Care
inline constexpr std::uint8_t gc_bit_mask = 0x08;                // GC 08h Bit Mask
inline constexpr std::size_t graphics_count = 9;

// Attribute controller, index and data both at 3C0h (a flip-flop), data read at 3C1h.
inline constexpr std::uint8_t ac_palette_first = 0x00;  // AC 00h-0Fh: text colour -> 6-bit colour
inline constexpr std::uint8_t ac_mode_control =
    0x10;  // AC 10h: graphics, blink, line graphics, 8-bit
inline constexpr std::uint8_t ac_overscan_color = 0x11;          // AC 11h
inline constexpr std::uint8_t ac_color_plane_enable = 0x12;      // AC 12h
inline constexpr std::uint8_t ac_horizontal_pel_panning = 0x13;  // AC 13h
inline constexpr std::uint8_t ac_color_select = 0x14;            // AC 14h: colour bits 4-7
inline constexpr std::size_t attribute_count = 21;

struct Registers {
    std::uint8_t misc_output = 0;  // Miscellaneous Output, written at 3C2h, read at 3CCh
    std::array<std::uint8_t, sequencer_count> sequencer{};
    std::array<std::uint8_t, crtc_count> crtc{};
    std::array<std::uint8_t, graphics_count> graphics{};
    std::array<std::uint8_t, attribute_count> attribute{};

    // A 10-bit vertical value: eight bits of its own and two overflow bits.
    int vertical(std::uint8_t low_index, int bit8_at, int bit9_at) const {
        const std::uint8_t overflow = crtc[crtc_overflow];
        return crtc[low_index] | (overflow >> bit8_at & 1) << 8 | (overflow >> bit9_at & 1) << 9;
    }
    int vertical_total() const { return vertical(crtc_vertical_total, 0, 5); }
    int vertical_display_end() const { return vertical(crtc_vertical_display_end, 1, 6); }
    int vertical_retrace_start() const { return vertical(crtc_vertical_retrace_start, 2, 7); }
    // Bit 8 sits in Overflow bit 4, bit 9 in Maximum Scan Line bit 6.
    int line_compare() const {
        return crtc[crtc_line_compare] | (crtc[crtc_overflow] >> 4 & 1) << 8 |
               (crtc[crtc_maximum_scan_line] >> 6 & 1) << 9;
    }
    std::uint16_t start_address() const {
        return static_cast<std::uint16_t>(crtc[crtc_start_address_high] << 8 |
                                          crtc[crtc_start_address_low]);
    }
    std::uint16_t cursor_location() const {
        return static_cast<std::uint16_t>(crtc[crtc_cursor_location_high] << 8 |
                                          crtc[crtc_cursor_location_low]);
    }
    bool chain4() const { return sequencer[seq_memory_mode] & 0x08; }
    bool nine_dot_characters() const { return !(sequencer[seq_clocking_mode] & 0x01); }
    bool text_mode() const { return !(attribute[ac_mode_control] & 0x01); }
};

}  // namespace pc::vga
