// The resampler from the card's rates to 48 kHz: its speed on 107 seconds of
// stereo noise (the song's length), and its quality, as counters: the
// passband's largest deviation up to 15 kHz or 68% of the input's Nyquist
// frequency, the lower (`passband_db`), and the loudest
// image of a tone anywhere up to the input's Nyquist frequency
// (`worst_image_db`), both against the tone's own level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "host/outputs/resampler.h"

namespace {

constexpr std::int64_t card_hz = 617'400;
constexpr std::int64_t output_hz = 48'000;

class Keep final : public pc::SoundSink {
  public:
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t,
                 std::int64_t) override {
        left_right_.insert(left_right_.end(), left_right, left_right + 2 * frames);
    }
    std::vector<std::int16_t> left_right_;
};

class Count final : public pc::SoundSink {
  public:
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t,
                 std::int64_t) override {
        benchmark::DoNotOptimize(left_right);
        frames_ += frames;
    }
    std::size_t frames_ = 0;
};

// Feeds in the card's batches of 512 frames.
void feed(host::Resampler& resampler, const std::vector<std::int16_t>& left_right, int voices) {
    for (std::size_t at = 0; at < left_right.size(); at += 1024) {
        const std::size_t frames = std::min<std::size_t>(512, (left_right.size() - at) / 2);
        resampler.samples(&left_right[at], frames, card_hz, voices);
    }
    resampler.flush();
}

void NoiseOfTheSongsLength(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const auto frames = static_cast<std::size_t>(107 * card_hz / voices);
    std::vector<std::int16_t> noise(2 * frames);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> sample(-16000, 16000);
    for (std::int16_t& s : noise) s = static_cast<std::int16_t>(sample(random));
    for (auto _ : state) {
        Count count;
        host::Resampler resampler(count, output_hz);
        feed(resampler, noise, voices);
        benchmark::DoNotOptimize(count.frames_);
    }
    state.counters["x_real_time"] = benchmark::Counter(
        107.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(NoiseOfTheSongsLength)->Arg(14)->Arg(20)->Arg(32)->Unit(benchmark::kMillisecond);

// The level of `hz` in one second of the left channel from `from` on, by a
// Hann-windowed Goertzel filter, relative to a full tone of amplitude `peak`.
double level_db(const std::vector<std::int16_t>& left_right, std::size_t from, double hz,
                double peak) {
    const std::size_t n = output_hz;
    const double w = 2 * std::numbers::pi * hz / output_hz;
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
        const double s = hann * left_right[2 * (from + i)] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double magnitude = std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2);
    return 20 * std::log10(std::max(magnitude, 1e-9) / (peak * n / 4));
}

double folded(double hz) {
    const double f = std::fmod(hz, output_hz);
    return std::min(f, output_hz - f);
}

// Tones from 20 Hz to just below the input's Nyquist frequency; for each the
// output's level at the tone, and at each image of it that lands more than
// 300 Hz away from the tone.
void TonesThroughTheFilter(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const double input_hz = static_cast<double>(card_hz) / voices;
    constexpr double peak = 16'000;
    double passband_db = 0, worst_image_db = -200;
    for (auto _ : state) {
        for (double hz = 20; hz < input_hz / 2 - 50; hz *= 1.03) {
            const auto frames = static_cast<std::size_t>(1.5 * input_hz);
            std::vector<std::int16_t> tone(2 * frames);
            for (std::size_t i = 0; i < frames; ++i)
                tone[2 * i] = tone[2 * i + 1] = static_cast<std::int16_t>(
                    std::lround(peak * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) /
                                                input_hz)));
            Keep out;
            host::Resampler resampler(out, output_hz);
            feed(resampler, tone, voices);
            const std::size_t from = output_hz / 4;
            if (hz <= std::min(15'000.0, 0.68 * input_hz / 2))
                passband_db =
                    std::max(passband_db, std::abs(level_db(out.left_right_, from, hz, peak)));
            for (const double image : {folded(input_hz - hz), folded(input_hz + hz)})
                if (std::abs(image - hz) > 300 && image > 20)
                    worst_image_db =
                        std::max(worst_image_db, level_db(out.left_right_, from, image, peak));
        }
    }
    state.counters["passband_db"] = passband_db;
    state.counters["worst_image_db"] = worst_image_db;
}
BENCHMARK(TonesThroughTheFilter)->Arg(14)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
