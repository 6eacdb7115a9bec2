// The VGA registers that the show programs, by name, as thin calls over the
// bus. Indexed registers take one word write (index in the low byte) where
// the show writes them that way, or an index write and a data access.
#pragma once

#include <cstdint>

#include "platform/vga_ports.h"

namespace platform {

// Sequencer, Graphics Controller and CRTC: a word write puts the index in the
// low byte and the value in the high byte; a read selects the index first.
void write_sequencer(std::uint8_t index, std::uint8_t value);
std::uint8_t read_sequencer(std::uint8_t index);
void write_graphics(std::uint8_t index, std::uint8_t value);
std::uint8_t read_graphics(std::uint8_t index);
void write_crtc(std::uint8_t index, std::uint8_t value);
std::uint8_t read_crtc(std::uint8_t index);

void write_misc_output(std::uint8_t value);

// Sequencer 02h Map Mask: CPU writes reach each plane whose bit is 1.
void set_map_mask(std::uint8_t planes);
// Graphics Controller 04h Read Map: CPU reads return this plane.
void set_read_map(std::uint8_t plane);
// CRTC 0Dh then 0Ch Start Address: the byte offset of the top-left pixel.
void set_display_start(std::uint16_t offset);
// CRTC 13h Offset: row width in bytes = 2 x value (byte addressing).
void set_offset(std::uint8_t value);
// CRTC 18h Line Compare, bit 8 in Overflow bit 4, bit 9 in Maximum Scan Line
// bit 6; the other bits of those two registers keep their values.
void set_line_compare(std::uint16_t line);

// DAC: the colour that the next data bytes go to, then red, green, blue.
void set_dac_write_index(std::uint8_t colour);
void write_dac_data(std::uint8_t component);

// Input Status 1 (bit 3 = vertical retrace), read until its bits under
// `mask` equal `wanted`; returns that read.
std::uint8_t poll_input_status_1(std::uint8_t mask, std::uint8_t wanted);

}  // namespace platform
