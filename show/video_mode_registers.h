// The register values of the show's unchained modes, on the mode 13h base
// that the BIOS sets. The VGA's tests and benchmarks program the same values.
#pragma once

#include <cstdint>

#include "platform/vga_ports.h"

// Memory Mode 06h: Chain 4 off, odd/even off, all 256 KB.
inline constexpr std::uint8_t unchained_memory_mode =
    vga::memory_mode_extended | vga::memory_mode_odd_even_off;
// Reset: a synchronous reset around the change of Memory Mode, then run.
inline constexpr std::uint8_t sequencer_synchronous_reset = vga::reset_ar;
inline constexpr std::uint8_t sequencer_run = vga::reset_ar | vga::reset_sr;
// CRTC Mode Control E3h: byte addressing, the rest as mode 13h has it.
inline constexpr std::uint8_t byte_mode_control = 0xE3;

struct CrtcWrite {
    std::uint8_t index;
    std::uint8_t value;
};

// The tweaked 320x282 mode: 564 of 612 scan lines shown, each row twice, byte
// addressing. Vertical Retrace End sets the protect bit again after the
// registers it guards; each scene's Offset follows them all.
inline constexpr CrtcWrite tweaked_282_rows[] = {
    {vga::crtc_vertical_total, 0x62},
    {vga::crtc_overflow, 0xF0},
    {vga::crtc_maximum_scan_line, 0x61},  // two scan lines a row
    {vga::crtc_cursor_location_low, 0x31},
    {vga::crtc_vertical_retrace_start, 0x37},
    {vga::crtc_vertical_retrace_end, 0x89},
    {vga::crtc_vertical_display_end, 0x33},
    {vga::crtc_underline_location, 0x00},  // doubleword off
    {vga::crtc_start_vertical_blanking, 0x3C},
    {vga::crtc_end_vertical_blanking, 0x5C},
    {vga::crtc_mode_control, byte_mode_control},
};
// What it shows: 320 pixels by 282 rows, each row on two scan lines.
inline constexpr int tweaked_screen_width = 320;
inline constexpr int tweaked_screen_rows = 282;
// Miscellaneous Output E7h: the 28.322 MHz dot clock and the sync polarities
// of the 282-row timing.
inline constexpr std::uint8_t clock_28mhz_282_rows = 0xE7;
