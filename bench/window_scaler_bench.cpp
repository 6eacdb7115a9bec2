// The window's own scaling of one frame per iteration into a picture of a
// 1280x960 window, for the show's modes and text mode, sharp and nearest,
// and of a frame that changes a band of the picture drawn last.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/outputs/rgb_scaler.h"

namespace {

// Varied colours; doubled scan lines where the mode doubles them.
pc::Frame frame(int width, int height, bool doubled) {
    pc::Frame f;
    f.width = width;
    f.height = height;
    f.pixels.resize(static_cast<std::size_t>(width) * height);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245 + 12345;
            const int row = doubled ? y & ~1 : y;
            f.pixels[static_cast<std::size_t>(y) * width + x] =
                doubled && (y & 1) ? f.pixels[static_cast<std::size_t>(row) * width + x]
                                   : static_cast<std::uint8_t>(state >> 16);
        }
    for (int i = 0; i < 768; ++i) f.palette[i] = static_cast<std::uint8_t>(i * 7);
    return f;
}

void Scale(benchmark::State& state, int width, int height, bool doubled, bool sharp) {
    const pc::Frame f = frame(width, height, doubled);
    const host::Rect area = host::picture_area(1280, 960);
    host::IntegerFactors k = host::sharp_prescale(width, height, area.width, area.height);
    int out_width = area.width, out_height = area.height;
    if (!sharp) {
        k = host::nearest_factors(width, height, 1280, 960);
        out_width = width * k.x;
        out_height = height * k.y;
    }
    std::vector<std::uint32_t> out(static_cast<std::size_t>(out_width) * out_height);
    host::RgbScaler scaler;
    for (auto _ : state) {
        scaler.scale(f, k, out_width, out_height, out.data(), out_width * 4);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Into the picture drawn last, two frames in turn that differ in a band of
// 32 scan lines, as a scroller's: only the rows that read the band are drawn.
void ScaleKeptPicture(benchmark::State& state) {
    pc::Frame a = frame(320, 400, true);
    pc::Frame b = a;
    for (std::size_t i = 0; i < 320 * 32; ++i)
        b.pixels[i] = static_cast<std::uint8_t>(~b.pixels[i]);
    const host::Rect area = host::picture_area(1280, 960);
    const host::IntegerFactors k = host::sharp_prescale(320, 400, area.width, area.height);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(area.width) * area.height);
    host::RgbScaler scaler;
    scaler.scale(a, k, area.width, area.height, out.data(), area.width * 4);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        scaler.scale(odd ? b : a, k, area.width, area.height, out.data(), area.width * 4, true);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(Scale, Mode13hSharp, 320, 400, true, true);
BENCHMARK_CAPTURE(Scale, Tweaked282Sharp, 320, 564, true, true);
BENCHMARK_CAPTURE(Scale, TextModeSharp, 720, 400, false, true);
BENCHMARK_CAPTURE(Scale, Mode13hNearest, 320, 400, true, false);
BENCHMARK(ScaleKeptPicture);

}  // namespace

BENCHMARK_MAIN();
