// The speed of the whole: the intro from the first question to the closing
// message on the virtual PC, headless, the dialogue answered Y and 2, every
// frame scanned out and hashed, every sample of the card computed. Beside it,
// the floor: a plain copy of as many bytes as all those frames hold.
//
// Each benchmark runs once: the launcher's data start at their stored values
// only once a process. Run it from the build folder (it takes the show from
// ../bin/KRV_LA.000 next to itself, or from KRV_BIN).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "host/outputs/frame_hash.h"
#include "host/run/built_show.h"
#include "host/run/key_input.h"
#include "host/run/run_loop.h"
#include "launcher/entry.h"
#include "pc/machine.h"

namespace {

namespace fs = std::filesystem;

fs::path show_file() {
    if (const char* bin = std::getenv("KRV_BIN")) return fs::path(bin) / "KRV_LA.000";
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "KRV_LA.000";
}

class HashedFrames final : public pc::FrameSink {
  public:
    void frame(const pc::Frame& frame) override {
        hash ^= host::frame_hash(frame);
        bytes += frame.pixels.size();
        ++frames;
    }
    std::uint64_t hash = 0;
    std::uint64_t bytes = 0;
    std::uint64_t frames = 0;
};

class CountedSamples final : public pc::SoundSink {
  public:
    void samples(const std::int16_t* left_right, std::size_t count, std::int64_t,
                 std::int64_t) override {
        for (std::size_t i = 0; i < 2 * count; ++i)
            sum += static_cast<std::uint16_t>(left_right[i]);
        frames += count;
    }
    std::uint64_t sum = 0;
    std::uint64_t frames = 0;
};

// Filled by the intro's run, for the copy that follows it.
std::uint64_t frame_bytes = 0;
std::uint64_t frame_count = 0;

void WholeIntro(benchmark::State& state) {
    const fs::path drive = fs::temp_directory_path() / ("krv-bench-" + std::to_string(::getpid()));
    fs::create_directories(drive);
    fs::copy_file(show_file(), drive / "KRV_LA.000", fs::copy_options::overwrite_existing);
    HashedFrames frames;
    CountedSamples sound;
    pc::Time virtual_ps = 0;
    for (auto _ : state) {
        // As `launcher --headless --keys Y2` runs it.
        pc::Machine machine(pc::PcOptions{
            .drive_folder = drive, .gus_port = 0x220, .programs = host::intro_programs()});
        machine.set_frame_sink(&frames);
        machine.set_sound_sink(&sound);
        host::KeyScript keys("Y2", 0);
        host::RunPlan plan;
        plan.program = krv_launcher_entry;
        plan.keys = &keys;
        if (host::run_loop(machine, plan).end != host::RunOutcome::End::finished)
            state.SkipWithError("the intro did not run to its end");
        virtual_ps = machine.now();
    }
    fs::remove_all(drive);
    frame_bytes = frames.bytes;
    frame_count = frames.frames;
    const double seconds =
        static_cast<double>(virtual_ps) / static_cast<double>(pc::picoseconds_per_second);
    state.counters["frames"] = static_cast<double>(frames.frames);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames.frames), benchmark::Counter::kIsRate);
    state.counters["x_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    state.counters["sound_frames"] = static_cast<double>(sound.frames);
    state.SetLabel("frames hash " + std::to_string(frames.hash) + ", sound sum " +
                   std::to_string(sound.sum));
}
BENCHMARK(WholeIntro)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void CopyOfTheFrameBytes(benchmark::State& state) {
    if (frame_bytes == 0) {
        state.SkipWithError("runs after WholeIntro, which gives it the byte count");
        return;
    }
    const std::size_t frame_size = static_cast<std::size_t>(frame_bytes / frame_count);
    std::vector<std::uint8_t> from(frame_size, 1), to(frame_size);
    for (auto _ : state) {
        for (std::uint64_t f = 0; f < frame_count; ++f) {
            from[f % frame_size] = static_cast<std::uint8_t>(f);
            std::memcpy(to.data(), from.data(), frame_size);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frame_count), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(frame_bytes));
}
BENCHMARK(CopyOfTheFrameBytes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
