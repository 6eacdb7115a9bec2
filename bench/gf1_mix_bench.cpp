// Frames the GF1 mixes per second with 4, 8 and 20 looping voices at 30,870 Hz
// (20 active voices), alone and with the resampling to 48 kHz.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "host/outputs/resampler.h"
#include "pc/pc.h"

namespace {

class Discard : public pc::SoundSink {
  public:
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t,
                 std::int64_t) override {
        benchmark::DoNotOptimize(left_right);
        frames_ += frames;
    }
    std::size_t frames() const { return frames_; }

  private:
    std::size_t frames_ = 0;
};

class Card {
  public:
    explicit Card(int playing_voices)
        : pc_(pc::PcOptions{std::filesystem::temp_directory_path(), 0x220}), bus_(pc_.bus()) {
        write8(0x4C, 0x00);
        write8(0x4C, 0x01);
        write8(0x0E, 0xD3);  // 20 active voices: 30,870 Hz
        write8(0x4C, 0x07);
        bus_->out8(bus_->pc, 0x220, 0x01);
        constexpr std::uint32_t loop_bytes = 4096;
        for (std::uint32_t i = 0; i <= loop_bytes; ++i) {
            write16(0x43, static_cast<std::uint16_t>(i));
            write8(0x44, 0);
            const double s = 120 * std::sin(2 * std::numbers::pi * 7 * i / loop_bytes);
            bus_->out8(bus_->pc, 0x327, static_cast<std::uint8_t>(std::lround(s)));
        }
        for (int v = 0; v < playing_voices; ++v) {
            bus_->out8(bus_->pc, 0x322, static_cast<std::uint8_t>(v));
            write16(0x01, static_cast<std::uint16_t>(200 + 97 * v));
            write16(0x02, 0);
            write16(0x03, 0);
            write16(0x04, loop_bytes >> 7);
            write16(0x05, 0);
            write16(0x0A, 0);
            write16(0x0B, 0);
            write16(0x09, 0xD000);
            write8(0x0C, static_cast<std::uint8_t>(v % 16));
            write8(0x00, 0x08);
        }
    }

    void set_sink(pc::SoundSink* sink) { pc_.gf1()->set_sound_sink(sink); }
    void run(pc::Time duration) {
        pc_.advance_to(pc_.now() + duration);
        pc_.gf1()->render_until(pc_.now());
    }

  private:
    void write8(std::uint8_t index, std::uint8_t value) {
        bus_->out8(bus_->pc, 0x323, index);
        bus_->out8(bus_->pc, 0x325, value);
    }
    void write16(std::uint8_t index, std::uint16_t value) {
        bus_->out8(bus_->pc, 0x323, index);
        bus_->out16(bus_->pc, 0x324, value);
    }

    pc::Pc pc_;
    const krv_bus* bus_;
};

constexpr pc::Time slice_ps = 10'000'000'000;  // 10 ms, as the host services the PC

void BM_Gf1Mix(benchmark::State& state) {
    Card card(static_cast<int>(state.range(0)));
    Discard sink;
    card.set_sink(&sink);
    for (auto _ : state) card.run(slice_ps);
    state.SetItemsProcessed(static_cast<std::int64_t>(sink.frames()));
    state.SetLabel("card frames");
}

void BM_Gf1MixAndResample(benchmark::State& state) {
    Card card(static_cast<int>(state.range(0)));
    Discard sink;
    host::Resampler resampler(sink);
    card.set_sink(&resampler);
    for (auto _ : state) card.run(slice_ps);
    resampler.flush();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 30'870 / 100);
    state.SetLabel("card frames, resampled to 48 kHz");
}

BENCHMARK(BM_Gf1Mix)->Arg(4)->Arg(8)->Arg(20);
BENCHMARK(BM_Gf1MixAndResample)->Arg(4)->Arg(8)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
