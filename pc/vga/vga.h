// The VGA adapter: video memory in four planes, its registers, its timing,
// and the frames it hands over at every vertical retrace.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/frame.h"
#include "pc/time.h"

namespace pc {

class Vga {
public:
    Vga();

    // Ports 3C0h..3DFh. `now` is the virtual time of the access.
    std::uint8_t read_port(std::uint16_t port, Time now);
    void write_port(std::uint16_t port, std::uint8_t value, Time now);

    // The CPU window at A000:0000..FFFF. Counts past FFFFh wrap, as DI does.
    std::uint8_t read_memory(std::uint16_t offset);
    void write_memory(std::uint16_t offset, std::uint8_t value);
    void write_memory16(std::uint16_t offset, std::uint16_t value);
    void write_memory32(std::uint16_t offset, std::uint32_t value);
    void fill_memory(std::uint16_t offset, std::uint8_t value, std::uint32_t count);
    void copy_to_memory(std::uint16_t offset, const std::uint8_t* source, std::uint32_t count);

    // The text window at B800:0000..7FFF (characters and attributes, odd/even).
    std::uint8_t read_text(std::uint16_t offset);
    void write_text(std::uint16_t offset, std::uint8_t value);

    // What INT 10h AH=00h does to the adapter: mode 03h or 13h.
    void set_mode(std::uint8_t mode, Time now);

    // The start of the next vertical retrace; at that time the PC calls
    // run_event(), which latches the start address and hands over the frame.
    Time next_event() const { return next_retrace_; }
    void run_event(Time now);

    void set_frame_sink(FrameSink* sink) { sink_ = sink; }

private:
    std::vector<std::uint8_t> planes_;  // 4 x 64 KB
    Time next_retrace_ = never;
    FrameSink* sink_ = nullptr;
};

}  // namespace pc
