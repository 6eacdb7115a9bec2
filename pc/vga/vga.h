// The VGA adapter: video memory in four planes, its registers, its timing,
// and the frames it hands over at every vertical retrace.
//
// Emulated:
// - the ports at their colour addresses (platform/vga_ports.h), every
//   register reading back what was written, the CRTC's write protection and
//   the attribute flip-flop that Input Status 1 resets;
// - the A000h window in Chain 4 and unchained, through Map Mask and Read Map
//   Select; the B800h text window, odd/even;
// - the raster's timing from the dot clock, the character clock and the CRTC
//   totals, exact to the picosecond: the Input Status 1 bits and one frame at
//   each start of vertical retrace;
// - the scan-out of 256-colour and 9- or 8-dot text pictures: Offset, byte,
//   word and doubleword addressing, Maximum Scan Line and doubling, Line
//   Compare, the start address latched at retrace, blink and cursor;
// - the DAC with its PEL Mask, and the BIOS register sets of modes 03h, 13h.
//
// Left out, since neither program uses it:
// - the monochrome addresses (3B4h, 3B5h, 3BAh), and interrupts on retrace;
// - the Graphics Controller's write modes 1-3, read mode 1, latches, rotate,
//   set/reset, logic functions and Bit Mask (stores act as in write mode 0
//   with their mode 13h settings);
// - the 16-colour planar pictures, pel and byte panning, the count-by-2 and
//   count-by-4 clocks, the CGA/Hercules address substitutions, and the
//   horizontal blanking and retrace registers (only display enable is timed);
// - Memory Map Select: the bus names the window.
#pragma once

#include <cstdint>

#include "pc/frame.h"
#include "pc/scheduler.h"
#include "pc/state_view.h"
#include "pc/time.h"
#include "pc/vga/dac.h"
#include "pc/vga/registers.h"
#include "pc/vga/scan_timing.h"
#include "pc/vga/video_memory.h"

namespace pc {

class Vga {
  public:
    // Powers on in mode 03h, its raster starting at time 0.
    Vga();

    static bool decodes(std::uint16_t port) {
        return port >= vga::first_port && port <= vga::last_port;
    }
    // `now` is the virtual time of the access.
    std::uint8_t read_port(std::uint16_t port, Time now);
    void write_port(std::uint16_t port, std::uint8_t value, Time now);
    // The earliest time after `now` at which reading `port` may give other
    // bits under `mask`, with no port written before: the status bits follow
    // the raster; every other port may change at the next read.
    Time next_read_change(std::uint16_t port, std::uint8_t mask, Time now) {
        return port == vga::input_status_1_port ? clock_.next_status_change(mask, now) : now + 1;
    }

    // The CPU window at A000:0000..FFFF. Counts past FFFFh wrap, as DI does.
    std::uint8_t read_memory(std::uint16_t offset) const { return memory_.read(offset); }
    void write_memory(std::uint16_t offset, std::uint8_t value) { memory_.write(offset, value); }
    void write_memory16(std::uint16_t offset, std::uint16_t value) {
        memory_.write(offset, static_cast<std::uint8_t>(value));
        memory_.write(static_cast<std::uint16_t>(offset + 1),
                      static_cast<std::uint8_t>(value >> 8));
    }
    void write_memory32(std::uint16_t offset, std::uint32_t value) {
        memory_.write32(offset, value);
    }
    void fill_memory(std::uint16_t offset, std::uint8_t value, std::uint32_t count) {
        memory_.fill(offset, value, count);
    }
    void copy_to_memory(std::uint16_t offset, const std::uint8_t* source, std::uint32_t count) {
        memory_.copy_in(offset, source, count);
    }

    // The text window at B800:0000..7FFF (characters and attributes, odd/even).
    std::uint8_t read_text(std::uint16_t offset) const { return memory_.read_text(offset); }
    void write_text(std::uint16_t offset, std::uint8_t value) { memory_.write_text(offset, value); }

    // What INT 10h AH=00h does to the adapter for mode 03h or 13h: the IBM
    // register set, the DAC colours, cleared memory and, for 03h, the font.
    // Other modes leave the adapter as it is.
    void set_mode(std::uint8_t mode, Time now);

    // The start of the next vertical retrace; at that time the PC calls
    // run_event(), which hands over the frame and latches the start address.
    Time next_event() const { return next_retrace_; }
    void run_event(Time now);

    void set_frame_sink(FrameSink* sink) { sink_ = sink; }
    // Told whenever a register write or a mode set moves the next retrace.
    void set_scheduler(Scheduler* scheduler) { scheduler_ = scheduler; }
    // Vertical retraces since power-on.
    std::uint64_t frame_count() const { return frame_count_; }
    const vga::Registers& registers() const { return registers_; }
    // The planes and the DAC as they are now, for looking at without a port access.
    const vga::VideoMemory& memory() const { return memory_; }
    const vga::Dac& dac() const { return dac_; }
    // What a front end may look at (state_view.h).
    VgaState state() const;

  private:
    void write_sequencer(std::uint8_t value, Time now);
    void write_crtc(std::uint8_t value, Time now);
    void write_attribute(std::uint8_t value);
    void update_memory_window();
    void timing_changed(Time now);

    vga::Registers registers_;
    vga::VideoMemory memory_;
    vga::Dac dac_;
    vga::ScanClock clock_;
    std::uint8_t sequencer_index_ = 0;
    std::uint8_t crtc_index_ = 0;
    std::uint8_t graphics_index_ = 0;
    std::uint8_t attribute_address_ = vga::attribute_palette_address_source;  // and the index
    bool attribute_data_next_ = false;  // the attribute port's flip-flop
    std::uint8_t feature_control_ = 0;
    std::uint16_t latched_start_address_ = 0;
    std::uint64_t frame_count_ = 0;
    Time next_retrace_ = never;
    Time last_retrace_ = -1;
    FrameSink* sink_ = nullptr;
    Scheduler* scheduler_ = nullptr;
    Frame frame_;  // reused, so a frame costs no allocation
};

}  // namespace pc
