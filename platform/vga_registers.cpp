/*
 * Sets VGA registers through index and data ports. Writes send index and value in a single word,
 * while reads select the index first and then fetch the data, which leaves that index selected.
 * The functions for planes, display start and split line build on these helpers.
 */
#include "platform/vga_registers.h"

#include "platform/platform.h"

namespace platform {
namespace {

std::uint16_t index_word(std::uint8_t index, std::uint8_t value) {
    // Index 02h with value 0Fh gives 0F02h.
    return static_cast<std::uint16_t>(index | (value << 8));
}

std::uint8_t read_indexed(std::uint16_t index_port, std::uint16_t data_port, std::uint8_t index) {
    out8(index_port, index);
    return in8(data_port);
}

}  // namespace

void write_sequencer(std::uint8_t index, std::uint8_t value) {
    out16(vga::sequencer_index_port, index_word(index, value));
}
std::uint8_t read_sequencer(std::uint8_t index) {
    return read_indexed(vga::sequencer_index_port, vga::sequencer_data_port, index);
}

void write_graphics(std::uint8_t index, std::uint8_t value) {
    out16(vga::graphics_index_port, index_word(index, value));
}
std::uint8_t read_graphics(std::uint8_t index) {
    return read_indexed(vga::graphics_index_port, vga::graphics_data_port, index);
}

void write_crtc(std::uint8_t index, std::uint8_t value) {
    out16(vga::crtc_index_port, index_word(index, value));
}
std::uint8_t read_crtc(std::uint8_t index) {
    return read_indexed(vga::crtc_index_port, vga::crtc_data_port, index);
}

void write_misc_output(std::uint8_t value) {
    out8(vga::misc_output_write_port, value);
}

// Takes one bit per plane, where set_read_map takes a plane number: plane 2 is 04h here and 2
// there.
void set_map_mask(std::uint8_t planes) {
    write_sequencer(vga::seq_map_mask, planes);
}
void set_read_map(std::uint8_t plane) {
    write_graphics(vga::gc_read_map_select, plane);
}

void set_display_start(std::uint16_t offset) {
    // The halves change one after the other: going from 00FFh to 0100h passes through 0000h.
    write_crtc(vga::crtc_start_address_low, static_cast<std::uint8_t>(offset));
    write_crtc(vga::crtc_start_address_high, static_cast<std::uint8_t>(offset >> 8));
}

void set_offset(std::uint8_t value) {
    write_crtc(vga::crtc_offset, value);
}

void set_line_compare(std::uint16_t line) {
    write_crtc(vga::crtc_line_compare, static_cast<std::uint8_t>(line));
    // Overflow and Maximum Scan Line also hold other fields, so each is read back and only its
    // line compare bit replaced.
    const std::uint8_t overflow = read_crtc(vga::crtc_overflow);
    const std::uint8_t bit_8 = line & 0x100 ? vga::overflow_line_compare_8 : 0;
    write_crtc(vga::crtc_overflow,
               static_cast<std::uint8_t>((overflow & ~vga::overflow_line_compare_8) | bit_8));
    const std::uint8_t scan_line = read_crtc(vga::crtc_maximum_scan_line);
    const std::uint8_t bit_9 = line & 0x200 ? vga::scan_line_line_compare_9 : 0;
    write_crtc(vga::crtc_maximum_scan_line,
               static_cast<std::uint8_t>((scan_line & ~vga::scan_line_line_compare_9) | bit_9));
}

void set_dac_write_index(std::uint8_t colour) {
    // Three data writes fill one colour, then the DAC moves to the next index, so a run of colours
    // needs this once.
    out8(vga::dac_write_index_port, colour);
}
void write_dac_data(std::uint8_t component) {
    out8(vga::dac_data_port, component);
}

std::uint8_t poll_input_status_1(std::uint8_t mask, std::uint8_t wanted) {
    return poll8(vga::input_status_1_port, mask, wanted);
}

}  // namespace platform
