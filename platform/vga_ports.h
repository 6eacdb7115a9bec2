// The VGA's ports, register indices and bits, with the names the IBM VGA
// manual gives them.
//
// The VGA answers at 3C0h-3CFh and, at its colour addresses, 3D4h-3DAh:
//
//   3C0h  Attribute Controller: index and data by turns (a flip-flop)
//   3C2h  Miscellaneous Output (write), Input Status 0 (read)
//   3C4h  Sequencer index, 3C5h data
//   3C6h  PEL Mask, 3C7h-3C9h the DAC
//   3CEh  Graphics Controller index, 3CFh data
//   3D4h  CRT Controller index, 3D5h data
//   3DAh  Input Status 1 (read), Feature Control (write)
//
// A word written to an index port puts the index in the low byte and the data
// in the high byte, so one out16 sets an indexed register.
#pragma once

#include <cstdint>

namespace vga {

using Port = std::uint16_t;
using Index = std::uint8_t;
using Bits = std::uint8_t;

// Ports
inline constexpr Port first_port = 0x3C0;  // the range the adapter decodes
inline constexpr Port last_port = 0x3DF;
inline constexpr Port attribute_address_port = 0x3C0;      // Attribute Address/Data (write)
inline constexpr Port attribute_data_read_port = 0x3C1;    // Attribute Data (read)
inline constexpr Port misc_output_write_port = 0x3C2;      // Miscellaneous Output (write)
inline constexpr Port input_status_0_port = 0x3C2;         // Input Status 0 (read)
inline constexpr Port sequencer_index_port = 0x3C4;        // Sequencer Address
inline constexpr Port sequencer_data_port = 0x3C5;         // Sequencer Data
inline constexpr Port pel_mask_port = 0x3C6;               // PEL Mask: ANDed with every index
inline constexpr Port dac_read_index_port = 0x3C7;         // DAC Read Address (write)
inline constexpr Port dac_state_port = 0x3C7;              // DAC State (read)
inline constexpr Port dac_write_index_port = 0x3C8;        // DAC Write Address
inline constexpr Port dac_data_port = 0x3C9;               // DAC Data: red, green, blue
inline constexpr Port feature_control_read_port = 0x3CA;   // Feature Control (read)
inline constexpr Port misc_output_read_port = 0x3CC;       // Miscellaneous Output (read)
inline constexpr Port graphics_index_port = 0x3CE;         // Graphics Controller Address
inline constexpr Port graphics_data_port = 0x3CF;          // Graphics Controller Data
inline constexpr Port crtc_index_port = 0x3D4;             // CRT Controller Address
inline constexpr Port crtc_data_port = 0x3D5;              // CRT Controller Data
inline constexpr Port input_status_1_port = 0x3DA;         // Input Status 1 (read)
inline constexpr Port feature_control_write_port = 0x3DA;  // Feature Control (write)

// The bits of each address register that select a register.
inline constexpr Bits sequencer_index_mask = 0x07;
inline constexpr Bits graphics_index_mask = 0x0F;
inline constexpr Bits crtc_index_mask = 0x1F;
inline constexpr Bits attribute_index_mask = 0x1F;
inline constexpr Bits attribute_address_mask = 0x3F;  // the index and Palette Address Source

// Miscellaneous Output
inline constexpr Bits misc_clock_select = 0x0C;  // bits 2-3: dot clock 25.175 or 28.322 MHz
inline constexpr int misc_clock_select_shift = 2;

// Sequencer
inline constexpr Index seq_reset = 0x00;                 // Reset
inline constexpr Index seq_clocking_mode = 0x01;         // Clocking Mode
inline constexpr Index seq_map_mask = 0x02;              // Map Mask: planes CPU writes reach
inline constexpr Index seq_character_map_select = 0x03;  // Character Map Select: fonts
inline constexpr Index seq_memory_mode = 0x04;           // Memory Mode
inline constexpr Bits reset_ar = 0x01;         // Reset bit 0, Asynchronous: 0 clears and halts
inline constexpr Bits reset_sr = 0x02;         // Reset bit 1, Synchronous: 0 halts, memory kept
inline constexpr Bits clocking_8_dots = 0x01;  // Clocking Mode bit 0: 8-dot characters
inline constexpr Bits clocking_dot_clock_half = 0x08;   // Clocking Mode bit 3: dot clock / 2
inline constexpr Bits map_mask_all_planes = 0x0F;       // Map Mask: all four planes
inline constexpr Bits memory_mode_extended = 0x02;      // Memory Mode bit 1: all 256 KB
inline constexpr Bits memory_mode_odd_even_off = 0x04;  // Memory Mode bit 2: no odd/even
inline constexpr Bits memory_mode_chain_4 = 0x08;       // Memory Mode bit 3: Chain 4

// CRT Controller
inline constexpr Index crtc_horizontal_total = 0x00;             // characters per line - 5
inline constexpr Index crtc_end_horizontal_display = 0x01;       // displayed characters - 1
inline constexpr Index crtc_start_horizontal_blanking = 0x02;    // Start Horizontal Blanking
inline constexpr Index crtc_end_horizontal_blanking = 0x03;      // End Horizontal Blanking
inline constexpr Index crtc_start_horizontal_retrace = 0x04;     // Start Horizontal Retrace
inline constexpr Index crtc_end_horizontal_retrace = 0x05;       // End Horizontal Retrace
inline constexpr Index crtc_vertical_total = 0x06;               // lines per frame - 2, bits 0-7
inline constexpr Index crtc_overflow = 0x07;                     // bits 8 and 9 of vertical values
inline constexpr Index crtc_preset_row_scan = 0x08;              // row scan of the first line
inline constexpr Index crtc_maximum_scan_line = 0x09;            // lines per row - 1, doubling
inline constexpr Index crtc_cursor_start = 0x0A;                 // first cursor line, cursor off
inline constexpr Index crtc_cursor_end = 0x0B;                   // last cursor line
inline constexpr Index crtc_start_address_high = 0x0C;           // Start Address High
inline constexpr Index crtc_start_address_low = 0x0D;            // Start Address Low
inline constexpr Index crtc_cursor_location_high = 0x0E;         // Cursor Location High
inline constexpr Index crtc_cursor_location_low = 0x0F;          // Cursor Location Low
inline constexpr Index crtc_vertical_retrace_start = 0x10;       // bits 0-7
inline constexpr Index crtc_vertical_retrace_end = 0x11;         // end line bits 0-3, protect
inline constexpr Index crtc_vertical_display_end = 0x12;         // displayed lines - 1, bits 0-7
inline constexpr Index crtc_offset = 0x13;                       // Offset: row width in words
inline constexpr Index crtc_underline_location = 0x14;           // Underline Location, doubleword
inline constexpr Index crtc_start_vertical_blanking = 0x15;      // Start Vertical Blanking
inline constexpr Index crtc_end_vertical_blanking = 0x16;        // End Vertical Blanking
inline constexpr Index crtc_mode_control = 0x17;                 // CRTC Mode Control
inline constexpr Index crtc_line_compare = 0x18;                 // split line, bits 0-7
inline constexpr std::uint16_t line_compare_none = 0x3FF;        // Line Compare past every line
inline constexpr Bits overflow_vertical_total_8 = 0x01;          // Overflow bit 0
inline constexpr Bits overflow_vertical_display_end_8 = 0x02;    // Overflow bit 1
inline constexpr Bits overflow_vertical_retrace_start_8 = 0x04;  // Overflow bit 2
inline constexpr Bits overflow_line_compare_8 = 0x10;            // Overflow bit 4
inline constexpr Bits overflow_vertical_total_9 = 0x20;          // Overflow bit 5
inline constexpr Bits overflow_vertical_display_end_9 = 0x40;    // Overflow bit 6
inline constexpr Bits overflow_vertical_retrace_start_9 = 0x80;  // Overflow bit 7
inline constexpr Bits scan_line_count = 0x1F;                    // Max Scan Line bits 0-4
inline constexpr Bits scan_line_line_compare_9 = 0x40;           // Max Scan Line bit 6
inline constexpr Bits scan_line_doubling = 0x80;                 // Max Scan Line bit 7
inline constexpr Bits row_scan_count = 0x1F;                     // Preset Row Scan bits 0-4
inline constexpr Bits cursor_line = 0x1F;                        // Cursor Start/End bits 0-4
inline constexpr Bits cursor_off = 0x20;                         // Cursor Start bit 5
inline constexpr Bits retrace_end_line = 0x0F;                   // Vertical Retrace End 0-3
inline constexpr Bits retrace_end_protect = 0x80;                // guards CRTC 00h-07h
inline constexpr Bits underline_doubleword = 0x40;               // Underline Location bit 6
inline constexpr Bits mode_control_address_wrap = 0x20;          // Mode Control bit 5: MA 15
inline constexpr Bits mode_control_byte_mode = 0x40;             // Mode Control bit 6

// Graphics Controller
inline constexpr Index gc_set_reset = 0x00;                 // Set/Reset
inline constexpr Index gc_enable_set_reset = 0x01;          // Enable Set/Reset
inline constexpr Index gc_color_compare = 0x02;             // Color Compare
inline constexpr Index gc_data_rotate = 0x03;               // Data Rotate
inline constexpr Index gc_read_map_select = 0x04;           // Read Map Select: plane CPU reads
inline constexpr Index gc_graphics_mode = 0x05;             // Graphics Mode
inline constexpr Index gc_miscellaneous_graphics = 0x06;    // Miscellaneous Graphics
inline constexpr Index gc_color_dont_care = 0x07;           // Color Don't Care
inline constexpr Index gc_bit_mask = 0x08;                  // Bit Mask
inline constexpr Bits graphics_mode_host_odd_even = 0x10;   // Graphics Mode bit 4
inline constexpr Bits misc_graphics_chain_odd_even = 0x02;  // Miscellaneous Graphics bit 1

// Attribute Controller
inline constexpr Index ac_palette_first = 0x00;                 // Palette 00h-0Fh: text colours
inline constexpr Index ac_mode_control = 0x10;                  // Attribute Mode Control
inline constexpr Index ac_overscan_color = 0x11;                // Overscan Color
inline constexpr Index ac_color_plane_enable = 0x12;            // Color Plane Enable
inline constexpr Index ac_horizontal_pel_panning = 0x13;        // Horizontal PEL Panning
inline constexpr Index ac_color_select = 0x14;                  // Color Select: colour bits 4-7
inline constexpr Bits attribute_palette_address_source = 0x20;  // Attribute Address bit 5
inline constexpr Bits attribute_mode_graphics = 0x01;           // Mode Control bit 0
inline constexpr Bits attribute_mode_line_graphics = 0x04;      // bit 2: C0h-DFh fill dot 9
inline constexpr Bits attribute_mode_blink = 0x08;              // bit 3: blink, not bright
inline constexpr Bits attribute_mode_p54_select = 0x80;         // bit 7: Color Select 0-1
inline constexpr Bits palette_colour = 0x3F;                    // Palette bits 0-5
inline constexpr Bits color_select_p54 = 0x03;  // Color Select bits 0-1: colour bits 4-5
inline constexpr Bits color_select_p76 = 0x0C;  // Color Select bits 2-3: colour bits 6-7

// DAC
inline constexpr Bits dac_state_reading = 0x03;  // DAC State after a read address

// Input Status 1
inline constexpr Bits status_display_disabled = 0x01;  // bit 0: no display enable
inline constexpr Bits status_vertical_retrace = 0x08;  // bit 3: vertical retrace

}  // namespace vga
