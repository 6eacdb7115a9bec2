#include "platform/gf1_registers.h"

#include "platform/platform.h"

namespace platform {
namespace {

constexpr std::uint16_t mix_control = 0x000;
constexpr std::uint16_t interrupt_status = 0x006;
constexpr std::uint16_t voice_number = 0x102;
constexpr std::uint16_t register_index = 0x103;
constexpr std::uint16_t data_low = 0x104;
constexpr std::uint16_t data_high = 0x105;
constexpr std::uint16_t dram_data = 0x107;

constexpr std::uint8_t dram_address_low = 0x43;   // DRAM I/O address bits 15..0
constexpr std::uint8_t dram_address_high = 0x44;  // DRAM I/O address bits 23..16

std::uint16_t port(std::uint16_t base, std::uint16_t offset) {
    return static_cast<std::uint16_t>(base + offset);
}

}  // namespace

void gf1_write_mix_control(std::uint16_t base, std::uint8_t value) {
    out8(port(base, mix_control), value);
}

std::uint8_t gf1_read_interrupt_status(std::uint16_t base) {
    return in8(port(base, interrupt_status));
}

void gf1_wait(std::uint16_t base) {
    for (int i = 0; i < 6; ++i) in8(port(base, mix_control));
}

void gf1_select_voice(std::uint16_t base, std::uint8_t voice) {
    out8(port(base, voice_number), voice);
}

void gf1_write8(std::uint16_t base, std::uint8_t reg, std::uint8_t value) {
    out8(port(base, register_index), reg);
    out8(port(base, data_high), value);
}

void gf1_write16(std::uint16_t base, std::uint8_t reg, std::uint16_t value) {
    out8(port(base, register_index), reg);
    out16(port(base, data_low), value);
}

std::uint8_t gf1_read8(std::uint16_t base, std::uint8_t reg) {
    out8(port(base, register_index), reg);
    return in8(port(base, data_high));
}

std::uint16_t gf1_read16(std::uint16_t base, std::uint8_t reg) {
    out8(port(base, register_index), reg);
    return in16(port(base, data_low));
}

void gf1_write_address(std::uint16_t base, std::uint8_t high_reg, std::uint32_t address) {
    gf1_write16(base, high_reg, static_cast<std::uint16_t>((address >> 7) & 0x1FFF));
    gf1_write16(base, static_cast<std::uint8_t>(high_reg + 1),
                static_cast<std::uint16_t>((address & 0x7F) << 9));
}

std::uint32_t gf1_read_address(std::uint16_t base, std::uint8_t high_reg) {
    const std::uint32_t high = gf1_read16(base, high_reg) & 0x1FFFu;
    const std::uint32_t low = gf1_read16(base, static_cast<std::uint8_t>(high_reg + 1));
    return high << 7 | low >> 9;
}

void gf1_set_dram_address(std::uint16_t base, std::uint32_t address) {
    gf1_write16(base, dram_address_low, static_cast<std::uint16_t>(address));
    gf1_write8(base, dram_address_high, static_cast<std::uint8_t>(address >> 16));
}

void gf1_write_dram(std::uint16_t base, std::uint8_t value) {
    out8(port(base, dram_data), value);
}

}  // namespace platform
