// A PC whose VGA the tests program through the bus, as the show does, and
// a sink that keeps the frames it hands over.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/pc.h"
#include "platform/vga_ports.h"
#include "show/textured_ball/ball_geometry.h"
#include "show/video_mode_registers.h"
#include "tests/support/support.h"

namespace vga_test {

// Drives an emulated VGA by port accesses on the PC's bus and gathers the frames it hands over, so
// that tests can check registers, memory and pixels. The driver hooks the recorder up as the frame
// sink before it sets the first mode; frames then pile up in the recorder as run_frames moves time
// on. The register helpers reduce to an index and a value sent as one word, and the helpers that
// change single bits read the register first. CRTC registers 00h to 07h ignore most writes until
// unprotect_crtc has run.
class FrameRecorder final : public pc::FrameSink {
  public:
    bool keep_pixels = true;  // false: geometry and time only
    std::vector<pc::Frame> frames;
    void frame(const pc::Frame& frame) override {
        frames.push_back(
            keep_pixels ? frame
                        : pc::Frame{frame.number, frame.time, frame.width, frame.height, {}, {}});
    }
};

struct VgaDriver {
    // Stands before pc because members are built in order and pc takes the folder's path; the
    // folder is also removed after pc is gone.
    test_support::TempFolder folder;
    pc::Pc pc{pc::PcOptions{folder.path(), std::nullopt}};
    const krv_bus* bus = pc.bus();
    FrameRecorder recorder;

    explicit VgaDriver(std::uint8_t mode) {
        // The adapter gets the recorder's address, so a driver has to stay where it was built.
        pc.vga().set_frame_sink(&recorder);
        set_mode(mode);
    }

    void set_mode(std::uint8_t mode) { bus->bios_set_mode(bus->pc, mode); }
    void out8(std::uint16_t port, std::uint8_t value) { bus->out8(bus->pc, port, value); }
    void out16(std::uint16_t port, std::uint16_t value) { bus->out16(bus->pc, port, value); }
    std::uint8_t in8(std::uint16_t port) { return bus->in8(bus->pc, port); }

    // The low byte goes to the index port and the high byte to the data port after it: index 02h
    // with value 0Fh is sent as 0F02h.
    void sequencer(std::uint8_t index, std::uint8_t value) {
        out16(vga::sequencer_index_port, static_cast<std::uint16_t>(value << 8 | index));
    }
    void crtc(std::uint8_t index, std::uint8_t value) {
        out16(vga::crtc_index_port, static_cast<std::uint16_t>(value << 8 | index));
    }
    void graphics(std::uint8_t index, std::uint8_t value) {
        out16(vga::graphics_index_port, static_cast<std::uint16_t>(value << 8 | index));
    }
    // Leaves the index register on `index`, so a later bare data access reaches the same register.
    std::uint8_t read_indexed(std::uint16_t index_port, std::uint16_t data_port,
                              std::uint8_t index) {
        out8(index_port, index);
        return in8(data_port);
    }
    std::uint8_t read_crtc(std::uint8_t index) {
        return read_indexed(vga::crtc_index_port, vga::crtc_data_port, index);
    }
    // Bits in neither mask keep their value; a bit in both ends up set, since `set` is ORed in
    // last.
    void change_crtc(std::uint8_t index, std::uint8_t clear, std::uint8_t set) {
        crtc(index, static_cast<std::uint8_t>((read_crtc(index) & ~clear) | set));
    }
    void clear_graphics_bits(std::uint8_t index, std::uint8_t clear) {
        const std::uint8_t value =
            read_indexed(vga::graphics_index_port, vga::graphics_data_port, index);
        graphics(index, static_cast<std::uint8_t>(value & ~clear));
    }
    void display_start(std::uint16_t start) {
        crtc(vga::crtc_start_address_low, static_cast<std::uint8_t>(start));
        crtc(vga::crtc_start_address_high, static_cast<std::uint8_t>(start >> 8));
    }
    // The number has ten bits spread over three registers: 201h puts 01h in Line Compare, clears
    // bit 8 in Overflow and sets bit 9 in Maximum Scan Line.
    void line_compare(int line) {
        crtc(vga::crtc_line_compare, static_cast<std::uint8_t>(line));
        // Works on a protected CRTC too, as this is the one Overflow bit the protection lets
        // through.
        change_crtc(vga::crtc_overflow, vga::overflow_line_compare_8,
                    line & 0x100 ? vga::overflow_line_compare_8 : 0);
        change_crtc(vga::crtc_maximum_scan_line, vga::scan_line_line_compare_9,
                    line & 0x200 ? vga::scan_line_line_compare_9 : 0);
    }
    // The protect bit sits in a register outside the guarded range, so this write takes effect
    // while protection is on.
    void unprotect_crtc() {
        change_crtc(vga::crtc_vertical_retrace_end, vga::retrace_end_protect, 0);
    }

    // Mode 13h unchained in place: four planes, byte addressing.
    void unchain() {
        sequencer(vga::seq_memory_mode, unchained_memory_mode);
        clear_graphics_bits(vga::gc_graphics_mode, vga::graphics_mode_host_odd_even);
        clear_graphics_bits(vga::gc_miscellaneous_graphics, vga::misc_graphics_chain_odd_even);
        // Doubleword addressing goes off here and byte mode on below, so the display moves one
        // offset for every four pixels.
        crtc(vga::crtc_underline_location, 0x00);
        crtc(vga::crtc_mode_control, byte_mode_control);
    }
    // The show's tweaked 320x282 mode with the textured ball's rows: 612 lines of 800
    // dots at 28.322 MHz, 564 shown.
    void tweak_282_rows() {
        sequencer(vga::seq_memory_mode, unchained_memory_mode);
        sequencer(vga::seq_reset, sequencer_synchronous_reset);
        sequencer(vga::seq_reset, sequencer_run);
        // Has to precede the table, or writes to the guarded registers would be lost.
        unprotect_crtc();
        for (const CrtcWrite& write : tweaked_282_rows) crtc(write.index, write.value);
        // Offset counts in two-byte units under byte addressing, hence the half.
        crtc(vga::crtc_offset, ball_row_bytes / 2);
        out8(vga::misc_output_write_port, clock_28mhz_282_rows);
    }

    // Lets time run until the adapter has handed over `count` more frames.
    void run_frames(int count) {
        // The event time is asked for anew on each pass, since it moves as the PC advances.
        for (int i = 0; i < count; ++i) pc.advance_to(pc.vga().next_event());
    }
    // Reading this port also resets the attribute flip-flop, so a call between an attribute index
    // and its data breaks the pair.
    bool in_retrace() { return in8(vga::input_status_1_port) & vga::status_vertical_retrace; }
    // As the show's wait_vertical_retrace: the end of a retrace under way, then the next start.
    void wait_vertical_retrace() {
        while (in_retrace()) {
        }
        while (!in_retrace()) {
        }
    }
    // Needs at least one recorded frame. The reference may dangle once more frames are recorded or
    // the list is cleared.
    const pc::Frame& last_frame() const { return recorder.frames.back(); }
};

}  // namespace vga_test
