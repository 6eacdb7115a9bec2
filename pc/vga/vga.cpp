#include "pc/vga/vga.h"

namespace pc {

Vga::Vga() : planes_(4 * 65536) {}

std::uint8_t Vga::read_port(std::uint16_t, Time) { return 0; }
void Vga::write_port(std::uint16_t, std::uint8_t, Time) {}

std::uint8_t Vga::read_memory(std::uint16_t offset) { return planes_[offset]; }
void Vga::write_memory(std::uint16_t offset, std::uint8_t value) { planes_[offset] = value; }
void Vga::write_memory16(std::uint16_t offset, std::uint16_t value) {
    write_memory(offset, static_cast<std::uint8_t>(value));
    write_memory(static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}
void Vga::write_memory32(std::uint16_t offset, std::uint32_t value) {
    write_memory16(offset, static_cast<std::uint16_t>(value));
    write_memory16(static_cast<std::uint16_t>(offset + 2), static_cast<std::uint16_t>(value >> 16));
}
void Vga::fill_memory(std::uint16_t offset, std::uint8_t value, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) write_memory(static_cast<std::uint16_t>(offset + i), value);
}
void Vga::copy_to_memory(std::uint16_t offset, const std::uint8_t* source, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i)
        write_memory(static_cast<std::uint16_t>(offset + i), source[i]);
}

// Odd/even: even addresses hold characters in plane 0, odd ones attributes in plane 1.
std::uint8_t Vga::read_text(std::uint16_t offset) {
    return planes_[(offset & 1) * 65536 + (offset & 0x7FFE)];
}
void Vga::write_text(std::uint16_t offset, std::uint8_t value) {
    planes_[(offset & 1) * 65536 + (offset & 0x7FFE)] = value;
}

void Vga::set_mode(std::uint8_t mode, Time) {
    if (mode == 0x03) {
        for (std::uint16_t i = 0; i < 80 * 25 * 2; i += 2) {
            write_text(i, 0x20);
            write_text(static_cast<std::uint16_t>(i + 1), 0x07);
        }
    }
}

void Vga::run_event(Time) {}

}  // namespace pc
