// A scene's routines run on the real virtual PC, with what the scene tests
// look at recorded: a hook at every retrace that sees the adapter and the
// show's blocks as the scene left them (with the frame the VGA hands over, if
// asked for), the colours chosen through the DAC's write index, and every BIOS
// mode set.
// Frame n is the n-th vertical retrace since the rig was made, from 1.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "pc/frame.h"
#include "pc/pc.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"
#include "tests/support/support.h"

namespace show_test {

class SceneRig final : public pc::FrameSink {
  public:
    using Palette = std::array<std::uint8_t, 768>;  // 6-bit red, green, blue
    using Planes = std::array<std::vector<std::uint8_t>, 4>;

    struct DacIndexWrite {
        std::uint64_t frame;  // 1 for writes before the first retrace
        std::uint8_t colour;
    };

    // The scenes start in the mode the show left: mode 13h set through the
    // BIOS, which is not counted in `modes`.
    explicit SceneRig(std::optional<std::uint8_t> start_mode = 0x13)
        : pc_(pc::PcOptions{folder_.path(), std::nullopt}) {
        if (start_mode) pc_.bios().set_video_mode(*start_mode);
        first_frame_number_ = pc_.vga().frame_count();
        pc_.bios().set_mode_listener([this](std::uint8_t mode) {
            modes.push_back(mode);
            if (on_mode_set) on_mode_set(mode);
        });
        pc_.set_port_log([this](const pc::Pc::PortAccess& access) {
            if (on_port) on_port(access);
            if (!access.write || access.port != vga::dac_write_index_port) return;
            dac_index_writes.push_back({frames() + 1, static_cast<std::uint8_t>(access.value)});
        });
        pc_.vga().set_frame_sink(this);
        platform::attach(pc_.bus());
    }
    SceneRig(const SceneRig&) = delete;
    SceneRig& operator=(const SceneRig&) = delete;
    ~SceneRig() override { pc_.vga().set_frame_sink(nullptr); }

    pc::Pc& pc() { return pc_; }
    const pc::Vga& vga() const { return pc_.vga(); }

    std::uint64_t frames() const { return pc_.vga().frame_count() - first_frame_number_; }

    const pc::vga::Registers& registers() const { return vga().registers(); }
    const Palette& dac() const { return vga().dac().components(); }
    // Plane p of offset o is byte 4 * o + p of the cells.
    std::uint8_t plane_byte(int plane, std::uint16_t offset) const {
        return cells_[std::size_t{offset} * 4 + static_cast<std::size_t>(plane)];
    }
    Planes planes() const {
        Planes copy;
        for (std::size_t p = 0; p < copy.size(); ++p) {
            copy[p].resize(pc::vga::VideoMemory::plane_bytes);
            for (std::size_t o = 0; o < pc::vga::VideoMemory::plane_bytes; ++o)
                copy[p][o] = cells_[4 * o + p];
        }
        return copy;
    }
    std::uint16_t display_start() const { return registers().start_address(); }
    // The start address the picture in hand was scanned from: the one latched
    // at the retrace before.
    std::uint16_t shown_start() const { return shown_start_; }
    bool planes_all(std::uint8_t value) const {
        const std::size_t count = pc::vga::VideoMemory::plane_bytes * 4;
        return cells_[0] == value && std::memcmp(cells_, cells_ + 1, count - 1) == 0;
    }

    // A sequencer register set as a program would, but outside its bus: no
    // bus cycle, no port log.
    void write_sequencer(std::uint8_t index, std::uint8_t value) {
        pc_.vga().write_port(vga::sequencer_index_port, index, pc_.now());
        pc_.vga().write_port(vga::sequencer_data_port, value, pc_.now());
    }

    // Sets every byte of the four planes, as a sentinel that tells drawn
    // bytes from untouched ones. The adapter's own registers do it, through
    // its ports but outside the program's bus, and are left as they were.
    void fill_planes(std::uint8_t value) {
        pc::Vga& adapter = pc_.vga();
        const std::uint8_t index = adapter.read_port(vga::sequencer_index_port, pc_.now());
        const std::uint8_t map_mask = registers().sequencer[vga::seq_map_mask];
        const std::uint8_t memory_mode = registers().sequencer[vga::seq_memory_mode];
        write_sequencer(vga::seq_map_mask, vga::map_mask_all_planes);
        write_sequencer(vga::seq_memory_mode, memory_mode & ~vga::memory_mode_chain_4);
        adapter.fill_memory(0, value, pc::vga::VideoMemory::plane_bytes);
        write_sequencer(vga::seq_map_mask, map_mask);
        write_sequencer(vga::seq_memory_mode, memory_mode);
        adapter.write_port(vga::sequencer_index_port, index, pc_.now());
    }

    // Called at the start of frame n's retrace. on_frame also gets the
    // picture of the refresh that the retrace ends; without it no picture is
    // scanned out.
    std::function<void(std::uint64_t n)> on_retrace;
    std::function<void(std::uint64_t n, const pc::Frame& frame)> on_frame;
    // Called after every BIOS mode set, with the adapter in the new mode.
    std::function<void(std::uint8_t mode)> on_mode_set;
    // Called at every port access of the program.
    std::function<void(const pc::Pc::PortAccess& access)> on_port;

    std::vector<DacIndexWrite> dac_index_writes;
    std::vector<std::uint8_t> modes;

  private:
    void retrace(std::uint64_t number, pc::Time) override {
        if (on_retrace) on_retrace(number - first_frame_number_ + 1);
        if (!on_frame) shown_start_ = display_start();
    }
    bool wants_frame(std::uint64_t) const override { return on_frame != nullptr; }
    void frame(const pc::Frame& frame) override {
        if (on_frame) on_frame(frame.number - first_frame_number_ + 1, frame);
        shown_start_ = display_start();
    }

    test_support::TempFolder folder_;
    pc::Pc pc_;
    std::uint64_t first_frame_number_ = 0;
    const std::uint8_t* cells_ = pc_.vga().memory().cells();
    std::uint16_t shown_start_ = 0;  // power-on latches 0
};

}  // namespace show_test
