// The adapter's busiest paths: the retrace poll on Input Status 1 and CPU
// stores into video memory, chained and unchained.
#include <benchmark/benchmark.h>

#include "pc/vga/vga.h"
#include "platform/vga_ports.h"
#include "show/video_mode_registers.h"

namespace {

// Times single accesses to a virtual VGA adapter: one port read or one memory store per iteration.
// Each benchmark sets mode 13h on an adapter of its own, then changes sequencer registers where it
// needs to, as the mode set would undo earlier changes. The index is written before the data
// because the data port acts on the register selected last.
void sequencer(pc::Vga& vga, std::uint8_t index, std::uint8_t value) {
    vga.write_port(vga::sequencer_index_port, index, 0);
    vga.write_port(vga::sequencer_data_port, value, 0);
}

// One read a microsecond, as a program's wait loop makes them.
void input_status_poll(benchmark::State& state) {
    pc::Vga vga;
    vga.set_mode(0x13, 0);
    pc::Time now = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vga.read_port(vga::input_status_1_port, now));
        // Time must move on, or each poll would see the same point of the frame.
        now += pc::bus_cycle_ps;
    }
}

void store_bytes(benchmark::State& state, bool chain4) {
    pc::Vga vga;
    vga.set_mode(0x13, 0);
    if (!chain4) sequencer(vga, vga::seq_memory_mode, unchained_memory_mode);
    // Bits 0 and 2: an unchained store reaches two planes at once.
    sequencer(vga, vga::seq_map_mask, 0x05);
    std::uint16_t offset = 0;
    for (auto _ : state) {
        vga.write_memory(offset, static_cast<std::uint8_t>(offset));
        offset = static_cast<std::uint16_t>(offset + 1);
    }
    benchmark::DoNotOptimize(vga.read_memory(0));
}

void store_dwords(benchmark::State& state) {
    pc::Vga vga;
    vga.set_mode(0x13, 0);
    sequencer(vga, vga::seq_memory_mode, unchained_memory_mode);
    std::uint16_t offset = 0;
    for (auto _ : state) {
        vga.write_memory32(offset, 0x01020304u + offset);
        // Wraps from 0xFFFC to 0, so no store straddles the end of the 64 KB window.
        offset = static_cast<std::uint16_t>(offset + 4);
    }
    benchmark::DoNotOptimize(vga.read_memory(0));
}

}  // namespace

BENCHMARK(input_status_poll);
BENCHMARK_CAPTURE(store_bytes, chained, true);
BENCHMARK_CAPTURE(store_bytes, unchained, false);
BENCHMARK(store_dwords);

BENCHMARK_MAIN();
