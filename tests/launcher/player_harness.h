// Runs the module player on a fresh virtual PC as the launcher does, on a
// module built by the test, and records what reaches the GF1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "launcher/player/effects.h"
#include "launcher/player/player.h"
#include "launcher/player/player_data.h"
#include "pc/pc.h"
#include "platform/gf1_ports.h"
#include "platform/pic_8259.h"
#include "platform/platform.h"
#include "tests/launcher/module_builder.h"
#include "tests/support/support.h"

namespace test_support {

inline constexpr std::uint16_t test_gus_base = 0x220;

namespace chip = platform::gf1;
namespace reg = chip::reg;

// One GF1 register access, decoded from the port accesses.
struct Gf1Access {
    int interrupt;  // timer interrupts seen when it happened
    std::uint8_t voice;
    std::uint8_t reg;
    std::uint16_t value;
    bool write;
};

struct DramWrite {
    std::uint32_t address;
    std::uint8_t value;
};

class PlayerHarness {
  public:
    explicit PlayerHarness(const ModuleBuilder& module, bool load = true,
                           Rules rules = rules_intro) {
        module.write(folder.path() / file_name);
        pc = std::make_unique<pc::Pc>(pc::PcOptions{folder.path(), test_gus_base});
        pc->set_port_log([this](const pc::Pc::PortAccess& a) { record(a); });
        platform::attach(pc->bus());
        player = PlayerData{};
        player.rules = rules;
        gus_base = test_gus_base;
        card_init();
        song_init();
        if (load) result = load_module(file_name);
    }

    void start() {
        player_start();
        interrupts = 0;
    }

    // Lets time run until the n-th timer interrupt since player_start is over.
    void run_to_interrupt(int n) {
        while (interrupts < n) pc->advance_to(pc->now() + 20 * pc::bus_cycle_ps);
    }
    // Tick k (from 0) comes on interrupt 21 + 20k at 50 ticks a second.
    void run_to_tick(int k) { run_to_interrupt(21 + 20 * k); }
    // The voice update step of tick k.
    void run_to_voice_update(int k) { run_to_interrupt(26 + 20 * k); }

    ChannelRecord& channel(int c) { return player.channel_records[c]; }

    // The GF1 register writes to `reg` of `voice` made during interrupt n
    // (n = 0: before player_start's first interrupt).
    std::vector<std::uint16_t> writes(int n, int voice, std::uint8_t reg) const {
        std::vector<std::uint16_t> values;
        for (const Gf1Access& a : gf1)
            if (a.write && a.interrupt == n && a.voice == voice && a.reg == reg)
                values.push_back(a.value);
        return values;
    }
    // The card address written to the location pair at `high_reg` of `voice`
    // during interrupt n; FFFFFFFFh unless each half was written once.
    std::uint32_t address_written(int n, int voice, std::uint8_t high_reg) const {
        const auto high = writes(n, voice, high_reg);
        const auto low = writes(n, voice, static_cast<std::uint8_t>(high_reg + 1));
        if (high.size() != 1 || low.size() != 1) return 0xFFFFFFFF;
        const std::uint32_t location = (high[0] & chip::location_high_mask) << 16 | low[0];
        return location >> chip::location_fraction_bits;
    }
    bool read_during(int n, int voice, std::uint8_t reg) const {
        for (const Gf1Access& a : gf1)
            if (!a.write && a.interrupt == n && a.voice == voice && a.reg == reg) return true;
        return false;
    }

    static constexpr const char* file_name = "TEST.MOD";
    TempFolder folder;
    std::unique_ptr<pc::Pc> pc;
    LoadResult result{};
    int interrupts = 0;
    std::vector<Gf1Access> gf1;
    std::vector<DramWrite> dram;
    bool log_dram = true;

  private:
    void record(const pc::Pc::PortAccess& a) {
        const auto offset = static_cast<std::uint16_t>(a.port - test_gus_base);
        if (a.port == platform::pic::command_port && a.write &&
            a.value == platform::pic::non_specific_eoi)
            ++interrupts;
        if (offset == chip::port::voice_select && a.write)
            voice_ = static_cast<std::uint8_t>(a.value);
        if (offset == chip::port::register_select && a.write)
            index_ = static_cast<std::uint8_t>(a.value);
        if (offset == chip::port::data_low || offset == chip::port::data_high) {
            const auto value = offset == chip::port::data_high
                                   ? static_cast<std::uint16_t>(a.value & 0xFF)
                                   : a.value;
            const bool dram_low = index_ == reg::dram_io_address_low;
            const bool dram_high = index_ == reg::dram_io_address_high;
            if (a.write && dram_low) dram_address_ = (dram_address_ & 0xFF0000) | value;
            if (a.write && dram_high)
                dram_address_ = (dram_address_ & 0xFFFF) | std::uint32_t{value} << 16;
            if (!dram_low && !dram_high)
                gf1.push_back({interrupts, voice_, index_, value, a.write});
        }
        if (offset == chip::port::dram_io && a.write && log_dram)
            dram.push_back({dram_address_, static_cast<std::uint8_t>(a.value)});
    }

    std::uint8_t voice_ = 0;
    std::uint8_t index_ = 0;
    std::uint32_t dram_address_ = 0;
};

// Finetune-0 periods of a few notes.
inline constexpr std::uint16_t c2 = 428;
inline constexpr std::uint16_t e2 = 339;
inline constexpr std::uint16_t g2 = 285;

// Sample 1 plays C-2 on row 0 of channel 0 with the given effect, in a song
// of seven positions.
inline ModuleBuilder note_with(std::uint8_t effect, std::uint8_t param,
                               SampleHeader sample = {.words = 1500}) {
    ModuleBuilder m;
    m.song({0, 1, 2, 3, 4, 5, 6})
        .sample(1, sample)
        .cell(0, 0, 0, {.sample = 1, .period = c2, .effect = effect, .param = param});
    return m;
}

}  // namespace test_support
