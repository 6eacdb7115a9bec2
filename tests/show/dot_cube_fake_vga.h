// An unchained VGA just big enough for the dot cube scene, on a bus of its
// own: four planes behind the Map Mask and Read Map, the sequencer, graphics
// and CRTC registers as mode 13h leaves them, a DAC with a log of the colours
// written one by one, and a retrace that alternates with every read of Input
// Status 1, so that each wait_vertical_retrace is one frame. At the start of
// each frame's retrace `on_frame` sees the adapter as the scene left it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/bus.h"
#include "platform/platform.h"

namespace dot_cube_test {

class FakeVga {
  public:
    static constexpr int width_pixels = 320;
    static constexpr int height_lines = 400;

    struct DacIndexWrite {
        int frame;  // 1 for writes before the first retrace
        std::uint8_t colour;
    };

    FakeVga() {
        bus_.pc = this;
        bus_.in8 = [](void* pc, std::uint16_t port) { return self(pc).in8(port); };
        bus_.out8 = [](void* pc, std::uint16_t port, std::uint8_t value) {
            self(pc).out8(port, value);
        };
        bus_.out16 = [](void* pc, std::uint16_t port, std::uint16_t value) {
            self(pc).out8(port, static_cast<std::uint8_t>(value));
            self(pc).out8(static_cast<std::uint16_t>(port + 1),
                          static_cast<std::uint8_t>(value >> 8));
        };
        bus_.video_read8 = [](void* pc, std::uint16_t offset) { return self(pc).read(offset); };
        bus_.video_write8 = [](void* pc, std::uint16_t offset, std::uint8_t value) {
            self(pc).write(offset, value);
        };
        bus_.video_write16 = [](void* pc, std::uint16_t offset, std::uint16_t value) {
            for (int i = 0; i < 2; ++i)
                self(pc).write(static_cast<std::uint16_t>(offset + i),
                               static_cast<std::uint8_t>(value >> (8 * i)));
        };
        bus_.video_write32 = [](void* pc, std::uint16_t offset, std::uint32_t value) {
            for (int i = 0; i < 4; ++i)
                self(pc).write(static_cast<std::uint16_t>(offset + i),
                               static_cast<std::uint8_t>(value >> (8 * i)));
        };
        bus_.video_fill = [](void* pc, std::uint16_t offset, std::uint8_t value,
                             std::uint32_t count) {
            for (std::uint32_t i = 0; i < count; ++i)
                self(pc).write(static_cast<std::uint16_t>(offset + i), value);
        };
        bus_.video_copy_in = [](void* pc, std::uint16_t offset, const std::uint8_t* source,
                                std::uint32_t count) {
            for (std::uint32_t i = 0; i < count; ++i)
                self(pc).write(static_cast<std::uint16_t>(offset + i), source[i]);
        };
        bus_.bios_set_mode = [](void* pc, std::uint8_t) { ++self(pc).modes_set; };
        platform::attach(&bus_);
    }
    FakeVga(const FakeVga&) = delete;
    FakeVga& operator=(const FakeVga&) = delete;

    std::uint8_t plane_byte(int plane, std::uint16_t offset) const { return planes[plane][offset]; }
    std::uint16_t display_start() const {
        return static_cast<std::uint16_t>(crtc[0x0C] << 8 | crtc[0x0D]);
    }
    int row_bytes() const { return 2 * crtc[0x13]; }
    int line_compare() const {
        return crtc[0x18] | (crtc[0x07] >> 4 & 1) << 8 | (crtc[0x09] >> 6 & 1) << 9;
    }

    // The picture as the CRTC would scan it out now, with the given start
    // address: one memory row per scan line, back to offset 0 after the
    // Line Compare line.
    std::vector<std::uint8_t> scan_out(std::uint16_t start) const {
        std::vector<std::uint8_t> pixels(width_pixels * height_lines);
        std::uint16_t row = start;
        for (int line = 0; line < height_lines; ++line) {
            for (int x = 0; x < width_pixels; ++x)
                pixels[line * width_pixels + x] =
                    planes[x % 4][static_cast<std::uint16_t>(row + x / 4)];
            row = line == line_compare() ? 0 : static_cast<std::uint16_t>(row + row_bytes());
        }
        return pixels;
    }

    std::array<std::vector<std::uint8_t>, 4> planes{
        std::vector<std::uint8_t>(65536), std::vector<std::uint8_t>(65536),
        std::vector<std::uint8_t>(65536), std::vector<std::uint8_t>(65536)};
    // Mode 13h: chained, odd/even off, double words, one row per two lines.
    std::array<std::uint8_t, 8> sequencer{0x03, 0x01, 0x0F, 0x00, 0x0E};
    std::array<std::uint8_t, 9> graphics{0, 0, 0, 0, 0, 0x40, 0x05, 0x0F, 0xFF};
    std::array<std::uint8_t, 25> crtc{0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00,
                                      0x41, 0,    0,    0,    0,    0,    0,    0x9C, 0x8E,
                                      0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF};
    std::array<std::uint8_t, 768> dac{};
    std::vector<DacIndexWrite> dac_index_writes;
    int frames = 0;
    int modes_set = 0;
    std::function<void(int frame)> on_frame;

  private:
    static FakeVga& self(void* pc) { return *static_cast<FakeVga*>(pc); }

    std::uint8_t read(std::uint16_t offset) const { return planes[graphics[4] & 3][offset]; }
    void write(std::uint16_t offset, std::uint8_t value) {
        for (int plane = 0; plane < 4; ++plane)
            if (sequencer[2] >> plane & 1) planes[plane][offset] = value;
    }

    std::uint8_t in8(std::uint16_t port) {
        switch (port) {
            case 0x3C5:
                return sequencer.at(sequencer_index_);
            case 0x3CF:
                return graphics.at(graphics_index_);
            case 0x3D5:
                return crtc.at(crtc_index_);
            case 0x3DA:
                in_retrace_ = !in_retrace_;
                if (in_retrace_) {
                    ++frames;
                    if (on_frame) on_frame(frames);
                }
                return in_retrace_ ? 0x08 : 0x00;
            default:
                return 0xFF;
        }
    }

    void out8(std::uint16_t port, std::uint8_t value) {
        switch (port) {
            case 0x3C4:
                sequencer_index_ = value;
                break;
            case 0x3C5:
                sequencer.at(sequencer_index_) = value;
                break;
            case 0x3CE:
                graphics_index_ = value;
                break;
            case 0x3CF:
                graphics.at(graphics_index_) = value;
                break;
            case 0x3D4:
                crtc_index_ = value;
                break;
            case 0x3D5:
                crtc.at(crtc_index_) = value;
                break;
            case 0x3C8:
                dac_byte_ = 3 * value;
                dac_index_writes.push_back({frames + 1, value});
                break;
            case 0x3C9:
                dac[dac_byte_] = value;
                dac_byte_ = (dac_byte_ + 1) % 768;
                break;
            default:
                break;
        }
    }

    krv_bus bus_{};
    std::uint8_t sequencer_index_ = 0, graphics_index_ = 0, crtc_index_ = 0;
    int dac_byte_ = 0;
    bool in_retrace_ = true;
};

}  // namespace dot_cube_test
