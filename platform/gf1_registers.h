// The GF1 operations the module player uses, as thin calls over the bus.
// Every call takes the card's base port B (210h..260h); the ports, register
// numbers and bits are in gf1_ports.h.
#pragma once

#include <cstdint>

namespace platform {

// B+0 mix control: 01h line out on, 03h line out off.
void gf1_write_mix_control(std::uint16_t base, std::uint8_t value);
// B+6 interrupt status.
std::uint8_t gf1_read_interrupt_status(std::uint16_t base);
// Six reads of B+0: the few microseconds the card needs after a voice
// control, play position or reset write.
void gf1_wait(std::uint16_t base);

// B+102h: the voice that voice registers reach.
void gf1_select_voice(std::uint16_t base, std::uint8_t voice);
// B+103h index, then B+105h (8 bits) or B+104h (16 bits).
void gf1_write8(std::uint16_t base, std::uint8_t reg, std::uint8_t value);
void gf1_write16(std::uint16_t base, std::uint8_t reg, std::uint16_t value);
std::uint8_t gf1_read8(std::uint16_t base, std::uint8_t reg);
std::uint16_t gf1_read16(std::uint16_t base, std::uint8_t reg);

// A card memory byte address in a voice address pair (`high_reg`, then
// `high_reg` + 1): high word bits 19..7 in 12..0, low word bits 6..0 in 15..9.
void gf1_write_address(std::uint16_t base, std::uint8_t high_reg, std::uint32_t address);
std::uint32_t gf1_read_address(std::uint16_t base, std::uint8_t high_reg);

// 43h/44h: the card memory address that B+107h reaches.
void gf1_set_dram_address(std::uint16_t base, std::uint32_t address);
// B+107h: the card memory byte at that address.
void gf1_write_dram(std::uint16_t base, std::uint8_t value);

}  // namespace platform
