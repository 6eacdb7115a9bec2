// A PC whose VGA the tests program through the bus, as the show does, and
// a sink that keeps the frames it hands over.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/pc.h"
#include "tests/support/support.h"

namespace vga_test {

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
    test_support::TempFolder folder;
    pc::Pc pc{pc::PcOptions{folder.path(), std::nullopt}};
    const krv_bus* bus = pc.bus();
    FrameRecorder recorder;

    explicit VgaDriver(std::uint8_t mode) {
        pc.vga().set_frame_sink(&recorder);
        set_mode(mode);
    }

    void set_mode(std::uint8_t mode) { bus->bios_set_mode(bus->pc, mode); }
    void out8(std::uint16_t port, std::uint8_t value) { bus->out8(bus->pc, port, value); }
    void out16(std::uint16_t port, std::uint16_t value) { bus->out16(bus->pc, port, value); }
    std::uint8_t in8(std::uint16_t port) { return bus->in8(bus->pc, port); }

    void sequencer(std::uint8_t index, std::uint8_t value) {
        out16(0x3C4, static_cast<std::uint16_t>(value << 8 | index));
    }
    void crtc(std::uint8_t index, std::uint8_t value) {
        out16(0x3D4, static_cast<std::uint16_t>(value << 8 | index));
    }
    void graphics(std::uint8_t index, std::uint8_t value) {
        out16(0x3CE, static_cast<std::uint16_t>(value << 8 | index));
    }
    std::uint8_t read_indexed(std::uint16_t index_port, std::uint8_t index) {
        out8(index_port, index);
        return in8(static_cast<std::uint16_t>(index_port + 1));
    }
    void change_crtc(std::uint8_t index, std::uint8_t clear, std::uint8_t set) {
        crtc(index, static_cast<std::uint8_t>((read_indexed(0x3D4, index) & ~clear) | set));
    }
    void display_start(std::uint16_t start) {
        crtc(0x0D, static_cast<std::uint8_t>(start));
        crtc(0x0C, static_cast<std::uint8_t>(start >> 8));
    }
    void line_compare(int line) {
        crtc(0x18, static_cast<std::uint8_t>(line));
        change_crtc(0x07, 0x10, static_cast<std::uint8_t>(line >> 8 & 1) << 4);
        change_crtc(0x09, 0x40, static_cast<std::uint8_t>(line >> 9 & 1) << 6);
    }

    // Mode 13h unchained in place: four planes, byte addressing.
    void unchain() {
        sequencer(0x04, 0x06);
        graphics(0x05, 0x40);
        graphics(0x06, 0x05);
        crtc(0x14, 0x00);
        crtc(0x17, 0xE3);
    }
    // The 282-row tweak of mode 13h: 612 lines of 800 dots at 28.322 MHz, 564 shown.
    void tweak_282_rows() {
        sequencer(0x04, 0x06);
        sequencer(0x00, 0x01);
        sequencer(0x00, 0x03);
        change_crtc(0x11, 0x80, 0x00);
        for (auto [index, value] : {std::pair<std::uint8_t, std::uint8_t>{0x06, 0x62},
                                    {0x07, 0xF0},
                                    {0x09, 0x61},
                                    {0x0F, 0x31},
                                    {0x10, 0x37},
                                    {0x11, 0x89},
                                    {0x12, 0x33},
                                    {0x14, 0x00},
                                    {0x15, 0x3C},
                                    {0x16, 0x5C},
                                    {0x17, 0xE3},
                                    {0x13, 0x52}})
            crtc(index, value);
        out8(0x3C2, 0xE7);
    }

    // Lets time run until the adapter has handed over `count` more frames.
    void run_frames(int count) {
        for (int i = 0; i < count; ++i) pc.advance_to(pc.vga().next_event());
    }
    // As the show's wait_vertical_retrace: the end of a retrace under way, then the next start.
    void wait_vertical_retrace() {
        while (in8(0x3DA) & 0x08) {
        }
        while (!(in8(0x3DA) & 0x08)) {
        }
    }
    const pc::Frame& last_frame() const { return recorder.frames.back(); }
};

}  // namespace vga_test
