// Frames the GF1 mixes per second with 4, 8 and 20 looping voices at 30,870 Hz
// (20 active voices), alone and with the resampling to 48 kHz.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "host/outputs/resampler.h"
#include "pc/pc.h"
#include "platform/gf1_ports.h"

namespace {

// Measures how fast the virtual card turns its register state into sound, with and without a
// resampler behind it. A Card programs its voices through port writes in its constructor. Each
// iteration then advances the PC by one slice and has the card render up to that moment, which
// sends frames to the sink set beforehand. The card's frame rate is the same for each argument, so
// only the number of playing voices changes the load.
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

namespace chip = platform::gf1;
namespace reg = chip::reg;

class Card {
  public:
    explicit Card(int playing_voices)
        : pc_(pc::PcOptions{std::filesystem::temp_directory_path(), base}), bus_(pc_.bus()) {
        write8(reg::reset, 0x00);
        // Writing 0 first puts the card in reset. The DAC and the interrupts are enabled only in
        // the third write, once the number of active voices is set.
        write8(reg::reset, chip::reset_bit::run);
        // The field holds the count less one, so 19 stands for 20.
        write8(reg::active_voices, chip::active_voices_fixed | 19);  // 20 voices: 30,870 Hz
        write8(reg::reset,
               chip::reset_bit::run | chip::reset_bit::dac_enable | chip::reset_bit::irq_enable);
        out8(chip::port::mix_control, chip::mix_bit::line_in_off);
        constexpr std::uint32_t loop_bytes = 4096;
        // The bound is inclusive: byte 4096 lies at the loop's end address, and its sine is again
        // 0 like byte 0, so a voice that interpolates across the end meets the right neighbour.
        for (std::uint32_t i = 0; i <= loop_bytes; ++i) {
            write16(reg::dram_io_address_low, static_cast<std::uint16_t>(i));
            write8(reg::dram_io_address_high, 0);
            // Seven whole periods fit in the loop, so it joins without a step. The amplitude of
            // 120 stays within a signed byte; -120 is stored as 0x88.
            const double s = 120 * std::sin(2 * std::numbers::pi * 7 * i / loop_bytes);
            out8(chip::port::dram_io, static_cast<std::uint8_t>(std::lround(s)));
        }
        for (int v = 0; v < playing_voices; ++v) {
            out8(chip::port::voice_select, static_cast<std::uint8_t>(v));
            write16(reg::frequency_control, static_cast<std::uint16_t>(200 + 97 * v));
            write16(reg::starting_location_high, 0);
            write16(reg::starting_location_low, 0);
            // The high register takes the address from bit 7 up: 4096 >> 7 is 32, and the seven
            // bits left over are zero, hence the 0 in the low register.
            write16(reg::end_location_high, loop_bytes >> 7);
            write16(reg::end_location_low, 0);
            write16(reg::current_location_high, 0);
            write16(reg::current_location_low, 0);
            write16(reg::current_volume, 0xD000);
            // There are 16 pan positions, so voices 16 to 19 wrap to 0 to 3.
            write8(reg::pan_position, static_cast<std::uint8_t>(v % 16));
            // Written last, since a control value without stop bits sets the voice going, and its
            // addresses must be in place by then.
            write8(reg::voice_control, chip::voice_bit::loop_enable);
        }
    }

    void set_sink(pc::SoundSink* sink) { pc_.gf1()->set_sound_sink(sink); }
    void run(pc::Time duration) {
        pc_.advance_to(pc_.now() + duration);
        pc_.gf1()->render_until(pc_.now());
    }

  private:
    static constexpr std::uint16_t base = 0x220;

    void out8(std::uint16_t offset, std::uint8_t value) {
        bus_->out8(bus_->pc, static_cast<std::uint16_t>(base + offset), value);
    }
    // The index must be selected before the data. An 8-bit register takes its value at the high
    // data port, a 16-bit one as a word at the low port.
    void write8(std::uint8_t index, std::uint8_t value) {
        out8(chip::port::register_select, index);
        out8(chip::port::data_high, value);
    }
    void write16(std::uint8_t index, std::uint16_t value) {
        out8(chip::port::register_select, index);
        bus_->out16(bus_->pc, base + chip::port::data_low, value);
    }

    // Must stay declared before bus_, which is initialised from it.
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
    // The sink counts output frames at 48 kHz here, so the card's own are computed: 308.7 a slice.
    // Multiplying before dividing keeps the fraction, so 1,000 iterations give 308,700.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 30'870 / 100);
    state.SetLabel("card frames, resampled to 48 kHz");
}

BENCHMARK(BM_Gf1Mix)->Arg(4)->Arg(8)->Arg(20);
BENCHMARK(BM_Gf1MixAndResample)->Arg(4)->Arg(8)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
