#include "platform/vga_registers.h"

#include "platform/platform.h"

namespace platform {
namespace {

std::uint16_t index_word(std::uint8_t index, std::uint8_t value) {
    return static_cast<std::uint16_t>(index | (value << 8));
}

std::uint8_t read_indexed(std::uint16_t index_port, std::uint8_t index) {
    out8(index_port, index);
    return in8(static_cast<std::uint16_t>(index_port + 1));
}

}  // namespace

void write_sequencer(std::uint8_t index, std::uint8_t value) {
    out16(sequencer_index_port, index_word(index, value));
}
std::uint8_t read_sequencer(std::uint8_t index) {
    return read_indexed(sequencer_index_port, index);
}

void write_graphics(std::uint8_t index, std::uint8_t value) {
    out16(graphics_index_port, index_word(index, value));
}
std::uint8_t read_graphics(std::uint8_t index) {
    return read_indexed(graphics_index_port, index);
}

void write_crtc(std::uint8_t index, std::uint8_t value) {
    out16(crtc_index_port, index_word(index, value));
}
std::uint8_t read_crtc(std::uint8_t index) {
    return read_indexed(crtc_index_port, index);
}

void write_misc_output(std::uint8_t value) {
    out8(misc_output_write_port, value);
}

void set_map_mask(std::uint8_t planes) {
    write_sequencer(sequencer_map_mask, planes);
}
void set_read_map(std::uint8_t plane) {
    write_graphics(graphics_read_map, plane);
}

void set_display_start(std::uint16_t offset) {
    write_crtc(crtc_start_address_low, static_cast<std::uint8_t>(offset));
    write_crtc(crtc_start_address_high, static_cast<std::uint8_t>(offset >> 8));
}

void set_offset(std::uint8_t value) {
    write_crtc(crtc_offset, value);
}

void set_line_compare(std::uint16_t line) {
    write_crtc(crtc_line_compare, static_cast<std::uint8_t>(line));
    const std::uint8_t overflow = read_crtc(crtc_overflow);
    const auto bit_8 = static_cast<std::uint8_t>((line >> 8 & 1) << 4);
    write_crtc(crtc_overflow, static_cast<std::uint8_t>((overflow & ~0x10) | bit_8));
    const std::uint8_t scan_line = read_crtc(crtc_maximum_scan_line);
    const auto bit_9 = static_cast<std::uint8_t>((line >> 9 & 1) << 6);
    write_crtc(crtc_maximum_scan_line, static_cast<std::uint8_t>((scan_line & ~0x40) | bit_9));
}

void set_dac_write_index(std::uint8_t colour) {
    out8(dac_write_index_port, colour);
}
void write_dac_data(std::uint8_t component) {
    out8(dac_data_port, component);
}

std::uint8_t read_input_status_1() {
    return in8(input_status_1_port);
}

}  // namespace platform
