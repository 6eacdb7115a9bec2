/*
 * Reaches the GF1 registers by writing an index to the select port and then moving the value
 * through the data ports. The index, the selected voice and the card memory address stay in the
 * card between calls, so callers share them: a call that comes between another's select and data
 * steps redirects that access.
 */
#include "platform/gf1_registers.h"

#include "platform/gf1_ports.h"
#include "platform/platform.h"

namespace platform {
namespace {

namespace port = gf1::port;

std::uint16_t at(std::uint16_t base, std::uint16_t offset) {
    return static_cast<std::uint16_t>(base + offset);
}

}  // namespace

void gf1_write_mix_control(std::uint16_t base, std::uint8_t value) {
    out8(at(base, port::mix_control), value);
}

std::uint8_t gf1_read_interrupt_status(std::uint16_t base) {
    return in8(at(base, port::irq_status));
}

void gf1_wait(std::uint16_t base) {
    // The values read are thrown away; only the time the reads take matters.
    for (int i = 0; i < 6; ++i) in8(at(base, port::mix_control));
}

void gf1_select_voice(std::uint16_t base, std::uint8_t voice) {
    out8(at(base, port::voice_select), voice);
}

void gf1_write8(std::uint16_t base, std::uint8_t reg, std::uint8_t value) {
    out8(at(base, port::register_select), reg);
    out8(at(base, port::data_high), value);
}

void gf1_write16(std::uint16_t base, std::uint8_t reg, std::uint16_t value) {
    out8(at(base, port::register_select), reg);
    out16(at(base, port::data_low), value);
}

std::uint8_t gf1_read8(std::uint16_t base, std::uint8_t reg) {
    out8(at(base, port::register_select), reg);
    return in8(at(base, port::data_high));
}

std::uint16_t gf1_read16(std::uint16_t base, std::uint8_t reg) {
    out8(at(base, port::register_select), reg);
    return in16(at(base, port::data_low));
}

// The pair holds the address as a location: shifted over a zero fraction.
void gf1_write_address(std::uint16_t base, std::uint8_t high_reg, std::uint32_t address) {
    // Address 12345h shifted left by 9 is 2468A00h: 0246h goes to the high register and 8A00h to
    // the next one.
    const std::uint32_t location = address << gf1::location_fraction_bits;
    gf1_write16(base, high_reg,
                static_cast<std::uint16_t>((location >> 16) & gf1::location_high_mask));
    gf1_write16(base, static_cast<std::uint8_t>(high_reg + 1),
                static_cast<std::uint16_t>(location));
}

std::uint32_t gf1_read_address(std::uint16_t base, std::uint8_t high_reg) {
    // Bits outside the mask would otherwise turn up above the address after the shift.
    const std::uint32_t high = gf1_read16(base, high_reg) & gf1::location_high_mask;
    const std::uint32_t low = gf1_read16(base, static_cast<std::uint8_t>(high_reg + 1));
    return (high << 16 | low) >> gf1::location_fraction_bits;
}

void gf1_set_dram_address(std::uint16_t base, std::uint32_t address) {
    // The address is split into 16 and 8 bits, so it is complete only after both writes; bits 24
    // and up are dropped.
    gf1_write16(base, gf1::reg::dram_io_address_low, static_cast<std::uint16_t>(address));
    gf1_write8(base, gf1::reg::dram_io_address_high, static_cast<std::uint8_t>(address >> 16));
}

void gf1_write_dram(std::uint16_t base, std::uint8_t value) {
    out8(at(base, port::dram_io), value);
}

}  // namespace platform
