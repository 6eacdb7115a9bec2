// Scan-out of one frame per iteration in each of the show's modes and in
// text mode, beside a plain copy of as many bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "pc/vga/vga.h"

namespace {

using Writes = std::initializer_list<std::pair<std::uint8_t, std::uint8_t>>;

class Counter final : public pc::FrameSink {
  public:
    std::size_t bytes = 0;
    void frame(const pc::Frame& frame) override { bytes = frame.pixels.size(); }
};

void crtc(pc::Vga& vga, Writes writes) {
    for (auto [index, value] : writes) {
        vga.write_port(0x3D4, index, 0);
        vga.write_port(0x3D5, value, 0);
    }
}

void sequencer(pc::Vga& vga, Writes writes) {
    for (auto [index, value] : writes) {
        vga.write_port(0x3C4, index, 0);
        vga.write_port(0x3C5, value, 0);
    }
}

// Video memory full of varied bytes, so that text mode draws many glyphs.
void scribble(pc::Vga& vga) {
    std::uint32_t state = 12345;
    for (std::uint32_t offset = 0; offset < 0x8000; ++offset) {
        state = state * 1103515245 + 12345;
        vga.write_text(static_cast<std::uint16_t>(offset), static_cast<std::uint8_t>(state >> 16));
    }
    sequencer(vga, {{0x02, 0x0F}});
    for (std::uint32_t offset = 0; offset < 0x10000; ++offset) {
        state = state * 1103515245 + 12345;
        vga.write_memory(static_cast<std::uint16_t>(offset),
                         static_cast<std::uint8_t>(state >> 16));
    }
}

void unchained_320x400(pc::Vga& vga) {
    vga.set_mode(0x13, 0);
    sequencer(vga, {{0x04, 0x06}});
    crtc(vga, {{0x14, 0x00}, {0x17, 0xE3}, {0x09, 0x00}, {0x13, 0x51}, {0x18, 0x20}});
}

void tweaked_320x564(pc::Vga& vga) {
    vga.set_mode(0x13, 0);
    sequencer(vga, {{0x04, 0x06}});
    crtc(vga, {{0x11, 0x0E},
               {0x06, 0x62},
               {0x07, 0xF0},
               {0x09, 0x61},
               {0x10, 0x37},
               {0x11, 0x89},
               {0x12, 0x33},
               {0x14, 0x00},
               {0x15, 0x3C},
               {0x16, 0x5C},
               {0x17, 0xE3},
               {0x13, 0x52}});
    vga.write_port(0x3C2, 0xE7, 0);
}

void chained_mode_13h(pc::Vga& vga) {
    vga.set_mode(0x13, 0);
}

void text_720x400(pc::Vga& vga) {
    vga.set_mode(0x03, 0);
}

void scan_out(benchmark::State& state, void (*set_up)(pc::Vga&)) {
    pc::Vga vga;
    set_up(vga);
    scribble(vga);
    Counter counter;
    vga.set_frame_sink(&counter);
    for (auto _ : state) vga.run_event(vga.next_event());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * counter.bytes));
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void plain_copy(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(scan_out, unchained_320x400, unchained_320x400);
BENCHMARK_CAPTURE(scan_out, tweaked_320x564, tweaked_320x564);
BENCHMARK_CAPTURE(scan_out, chained_mode_13h, chained_mode_13h);
BENCHMARK_CAPTURE(scan_out, text_720x400, text_720x400);
BENCHMARK(plain_copy)->Arg(320 * 400)->Arg(320 * 564)->Arg(720 * 400);

BENCHMARK_MAIN();
