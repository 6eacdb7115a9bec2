// The Gravis UltraSound's GF1: a wavetable synthesizer of 32 voices that play
// 8-bit samples from up to 1 MB of card memory, each with its own position,
// loop, logarithmic volume ramp and pan, mixed to one stereo DAC.
//
// A program reaches it through two blocks of ports at the base port B
// (jumpered to 210h..260h): the mix control and status at B+0, and the
// register file at B+100h. A register is written by choosing the voice
// (B+102h, voice registers only) and the register (B+103h), then the data:
// a word at B+104h, or the high byte alone at B+105h for 8-bit registers.
// Voice registers and the two that follow them (00h..0Fh) are read back at
// their number OR 80h.
//
// Names are the UltraSound SDK's. This header holds the facts only; the
// card's behaviour lives in pc/gf1/, the player's calls in gf1_registers.h.
#pragma once

#include <cstdint>

namespace platform::gf1 {

// The card answers at B+0..B+0Fh and B+100h..B+10Fh.
inline constexpr std::uint16_t low_ports = 0x000;
inline constexpr std::uint16_t high_ports = 0x100;
inline constexpr std::uint16_t ports_per_block = 0x10;

// Ports, as offsets from the base port B.
namespace port {
inline constexpr std::uint16_t mix_control = 0x000;      // Mix Control (write; bits below)
inline constexpr std::uint16_t irq_status = 0x006;       // IRQ Status (read)
inline constexpr std::uint16_t voice_select = 0x102;     // Voice Select: voice 0..31
inline constexpr std::uint16_t register_select = 0x103;  // Register Select: a number below
inline constexpr std::uint16_t data_low = 0x104;         // Data Low; a word here is both
inline constexpr std::uint16_t data_high = 0x105;        // Data High: 8-bit registers
inline constexpr std::uint16_t dram_io = 0x107;          // DRAM I/O: byte at the address
}  // namespace port

// Register numbers, as written to Register Select, with their width. The
// Starting and End Locations are the loop's; the Current Location is the
// play position. Frequency Control bits 15-1 are the position's step per
// frame in 1/512 bytes. A 12-bit volume level sits in bits 15-4 of Current
// Volume, and its top 8 bits in Volume Ramp Start and End.
namespace reg {
inline constexpr std::uint8_t voice_control = 0x00;           // Voice Control, 8
inline constexpr std::uint8_t frequency_control = 0x01;       // Frequency Control, 16
inline constexpr std::uint8_t starting_location_high = 0x02;  // Starting Location High, 16
inline constexpr std::uint8_t starting_location_low = 0x03;   // Starting Location Low, 16
inline constexpr std::uint8_t end_location_high = 0x04;       // End Location High, 16
inline constexpr std::uint8_t end_location_low = 0x05;        // End Location Low, 16
inline constexpr std::uint8_t volume_ramp_rate = 0x06;        // Volume Ramp Rate, 8
inline constexpr std::uint8_t volume_ramp_start = 0x07;       // Volume Ramp Start, 8
inline constexpr std::uint8_t volume_ramp_end = 0x08;         // Volume Ramp End, 8
inline constexpr std::uint8_t current_volume = 0x09;          // Current Volume, 16
inline constexpr std::uint8_t current_location_high = 0x0A;   // Current Location High, 16
inline constexpr std::uint8_t current_location_low = 0x0B;    // Current Location Low, 16
inline constexpr std::uint8_t pan_position = 0x0C;            // Pan Position, 8
inline constexpr std::uint8_t volume_control = 0x0D;          // Volume Control, 8
inline constexpr std::uint8_t active_voices = 0x0E;           // Active Voices, 8
inline constexpr std::uint8_t irq_source = 0x0F;              // IRQ Source, 8: read only
inline constexpr std::uint8_t dma_control = 0x41;             // DMA Control, 8
inline constexpr std::uint8_t dram_io_address_low = 0x43;     // DRAM I/O Address Low, 16
inline constexpr std::uint8_t dram_io_address_high = 0x44;    // DRAM I/O Address High, 8
inline constexpr std::uint8_t timer_control = 0x45;           // Timer Control, 8
inline constexpr std::uint8_t sampling_control = 0x49;        // Sampling Control, 8
inline constexpr std::uint8_t reset = 0x4C;                   // Reset, 8
// Registers below voice_block_end (the voice's, Active Voices and IRQ
// Source) are read back at their number OR `read`, the others at their own.
inline constexpr std::uint8_t voice_block_end = 0x10;
inline constexpr std::uint8_t read = 0x80;
}  // namespace reg

// Mix Control (B+0).
namespace mix_bit {
inline constexpr std::uint8_t line_in_off = 0x01;   // bit 0: line in disabled
inline constexpr std::uint8_t line_out_off = 0x02;  // bit 1: line out disabled
}  // namespace mix_bit

// 00h Voice Control.
namespace voice_bit {
inline constexpr std::uint8_t stopped = 0x01;        // bit 0: stopped, set by the chip at the end
inline constexpr std::uint8_t stop = 0x02;           // bit 1: stop voice
inline constexpr std::uint8_t loop_enable = 0x08;    // bit 3: loop back at the end
inline constexpr std::uint8_t bidirectional = 0x10;  // bit 4: the loop turns instead of jumping
inline constexpr std::uint8_t decreasing = 0x40;     // bit 6: direction, toward lower addresses
inline constexpr std::uint8_t irq_pending = 0x80;    // bit 7: wavetable IRQ pending
// Both stop bits, as a program writes them to stop the voice at once; the
// voice plays only while both are clear.
inline constexpr std::uint8_t halt = stopped | stop;
}  // namespace voice_bit

// 0Dh Volume Control: the voice control's layout, for the volume ramp.
namespace volume_bit {
inline constexpr std::uint8_t stopped = 0x01;        // bit 0: stopped, set by the chip at the end
inline constexpr std::uint8_t stop = 0x02;           // bit 1: stop ramp
inline constexpr std::uint8_t loop_enable = 0x08;    // bit 3: start over at the end
inline constexpr std::uint8_t bidirectional = 0x10;  // bit 4: the loop turns instead of jumping
inline constexpr std::uint8_t decreasing = 0x40;     // bit 6: direction, ramping down
inline constexpr std::uint8_t irq_pending = 0x80;    // bit 7: volume ramp IRQ pending
// Both stop bits; the ramp moves only while both are clear.
inline constexpr std::uint8_t halt = stopped | stop;
}  // namespace volume_bit

// 06h Volume Ramp Rate: bits 5-0 the step, bits 7-6 how often it is taken
// (every 1, 8, 64 or 512 frames).
inline constexpr std::uint8_t ramp_step_mask = 0x3F;
inline constexpr int ramp_rate_shift = 6;

// 0Ch Pan Position: bits 3-0.
inline constexpr std::uint8_t pan_position_mask = 0x0F;

// 09h Current Volume holds a 12-bit level in bits 15-4; the ramp's start and
// end (07h, 08h) hold its top 8 bits.
inline constexpr int volume_level_shift = 4;

// 0Eh Active Voices: bits 7-6 set, bits 4-0 the number of voices - 1.
inline constexpr std::uint8_t active_voices_fixed = 0xC0;
inline constexpr std::uint8_t voice_number_mask = 0x1F;  // also Voice Select's
inline constexpr int voice_count = 32;

// 0Fh IRQ Source: bits 7 and 6 are active low. DMA Control and Sampling
// Control clear their interrupt flags as they are read.
namespace irq_source_bit {
inline constexpr std::uint8_t no_wavetable_irq = 0x80;  // bit 7: no wavetable IRQ pending
inline constexpr std::uint8_t no_volume_irq = 0x40;     // bit 6: no volume ramp IRQ pending
}  // namespace irq_source_bit

// 4Ch Reset.
namespace reset_bit {
inline constexpr std::uint8_t run = 0x01;         // bit 0: run (0 holds the chip in reset)
inline constexpr std::uint8_t dac_enable = 0x02;  // bit 1: DAC enable
inline constexpr std::uint8_t irq_enable = 0x04;  // bit 2: GF1 master IRQ enable
}  // namespace reset_bit

// Card memory: byte addresses of 20 bits, 1 MB at most, and all of it fitted.
inline constexpr std::uint32_t dram_bytes = 1u << 20;

// A location register pair (high, then low = high + 1) holds a position:
// the byte address shifted left by 9 over a 9-bit fraction, so that the high
// word's bits 12-0 are address bits 19-7 and the low word's bits 15-9 are
// address bits 6-0.
inline constexpr int location_fraction_bits = 9;
inline constexpr std::uint16_t location_high_mask = 0x1FFF;

}  // namespace platform::gf1
