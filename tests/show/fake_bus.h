// A bus for driving the show's routines without the PC: a DAC, video memory
// at A000h, conventional memory and a vertical retrace that comes every
// 14,268 us and lasts 60 us, with every port access taking 1 us. Each 0-to-1
// change of the retrace bit that the show reads ends one
// wait_vertical_retrace, so the DAC and the show position record are captured
// there as that frame's. An entry that the fake does not provide aborts the
// test with the entry's name.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/bus.h"
#include "platform/platform.h"
#include "platform/show_position.h"
#include "platform/vga_ports.h"

namespace show_test {

struct Terminated {
    std::uint8_t return_code;
};

class FakeBus {
  public:
    static constexpr std::uint64_t period_us = 14268;
    static constexpr std::uint64_t retrace_us = 60;

    using Palette = std::array<std::uint8_t, 768>;

    struct Copy {
        std::uint64_t frames_before = 0;
        Palette dac{};
        std::vector<std::uint8_t> bytes;
    };

    FakeBus() {
        bus_.pc = this;
#define KRV_FAKE_UNSET(type, name, parameters, arguments) \
    bus_.name = [](void*, auto...) -> type { unset_entry(#name); };
        KRV_BUS_ENTRIES(KRV_FAKE_UNSET, KRV_FAKE_UNSET)
#undef KRV_FAKE_UNSET
        bus_.in8 = [](void* pc, std::uint16_t port) { return self(pc).in8(port); };
        // A poll is its loop of reads.
        bus_.poll8 = [](void* pc, std::uint16_t port, std::uint8_t mask, std::uint8_t wanted) {
            std::uint8_t value;
            while (((value = self(pc).in8(port)) & mask) != wanted) {
            }
            return value;
        };
        bus_.out8 = [](void* pc, std::uint16_t port, std::uint8_t value) {
            self(pc).out8(port, value);
        };
        // One bus cycle for both bytes, low byte to the port, high byte to the next.
        bus_.out16 = [](void* pc, std::uint16_t port, std::uint16_t value) {
            FakeBus& bus = self(pc);
            ++bus.now_us;
            bus.write_port(port, static_cast<std::uint8_t>(value));
            bus.write_port(static_cast<std::uint16_t>(port + 1),
                           static_cast<std::uint8_t>(value >> 8));
        };
        bus_.video_copy_in = [](void* pc, std::uint16_t offset, const std::uint8_t* source,
                                std::uint32_t count) {
            FakeBus& bus = self(pc);
            Copy copy{bus.frames.size(), bus.dac, {}};
            copy.bytes.assign(source, source + count);
            bus.copies.push_back(std::move(copy));
            for (std::uint32_t i = 0; i < count; ++i)
                bus.video[static_cast<std::uint16_t>(offset + i)] = source[i];
        };
        // Planes are not modelled: stores land in one flat memory.
        bus_.video_read8 = [](void* pc, std::uint16_t offset) { return self(pc).video[offset]; };
        bus_.video_write8 = [](void* pc, std::uint16_t offset, std::uint8_t value) {
            self(pc).video[offset] = value;
        };
        bus_.video_write16 = [](void* pc, std::uint16_t offset, std::uint16_t value) {
            self(pc).store(offset, value, 2);
        };
        bus_.video_write32 = [](void* pc, std::uint16_t offset, std::uint32_t value) {
            self(pc).store(offset, value, 4);
        };
        bus_.video_fill = [](void* pc, std::uint16_t offset, std::uint8_t value,
                             std::uint32_t count) {
            for (std::uint32_t i = 0; i < count; ++i)
                self(pc).video[static_cast<std::uint16_t>(offset + i)] = value;
        };
        bus_.memory = [](void* pc, std::uint16_t segment) {
            return self(pc).memory.data() + std::size_t{segment} * 16;
        };
        bus_.bios_set_mode = [](void* pc, std::uint8_t mode) {
            FakeBus& bus = self(pc);
            bus.modes.push_back(mode);
            bus.video.assign(65536, 0);
        };
        bus_.dos_terminate = [](void*, std::uint8_t code) { throw Terminated{code}; };
        platform::attach(&bus_);
    }
    FakeBus(const FakeBus&) = delete;
    FakeBus& operator=(const FakeBus&) = delete;

    bool in_retrace() const {
        return now_us % period_us < retrace_us;
    }
    std::uint64_t retrace_starts_until_now() const {
        return now_us / period_us;
    }
    // The show position record as it stands in memory now.
    platform::ShowPosition show_position() const {
        platform::ShowPosition record;
        std::memcpy(&record,
                    memory.data() + std::size_t{platform::show_position_segment} * 16 +
                        platform::show_position_offset,
                    sizeof record);
        return record;
    }

    std::uint64_t now_us = period_us / 2;
    Palette dac{};
    std::vector<std::uint8_t> video = std::vector<std::uint8_t>(65536);
    // The first megabyte and the 64 KB that a segment near its top reaches.
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>((1u << 20) + 0x10000);
    std::vector<Palette> frames;                    // the DAC at the end of each wait
    std::vector<platform::ShowPosition> positions;  // and the show position record
    std::vector<Copy> copies;
    std::vector<std::uint8_t> modes;
    std::vector<std::uint16_t> ports_written;

  private:
    static FakeBus& self(void* pc) {
        return *static_cast<FakeBus*>(pc);
    }

    [[noreturn]] static void unset_entry(const char* name) {
        std::fprintf(stderr, "FakeBus: the code under test called bus entry %s, which it lacks\n",
                     name);
        std::abort();
    }

    void store(std::uint16_t offset, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            video[static_cast<std::uint16_t>(offset + i)] =
                static_cast<std::uint8_t>(value >> 8 * i);
    }

    std::uint8_t in8(std::uint16_t port) {
        ++now_us;
        if (port != vga::input_status_1_port) return 0xFF;
        const bool retrace = in_retrace();
        if (retrace && !last_read_retrace_) {
            frames.push_back(dac);
            positions.push_back(show_position());
        }
        last_read_retrace_ = retrace;
        return retrace ? vga::status_vertical_retrace : 0x00;
    }

    void out8(std::uint16_t port, std::uint8_t value) {
        ++now_us;
        write_port(port, value);
    }

    void write_port(std::uint16_t port, std::uint8_t value) {
        ports_written.push_back(port);
        if (port == vga::dac_write_index_port) dac_byte_ = 3 * value;
        if (port == vga::dac_data_port) {
            dac[dac_byte_] = value;
            dac_byte_ = (dac_byte_ + 1) % 768;
        }
    }

    krv_bus bus_{};
    int dac_byte_ = 0;
    bool last_read_retrace_ = true;
};

}  // namespace show_test
