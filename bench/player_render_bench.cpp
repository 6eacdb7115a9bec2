// Renders modules to 48 kHz stereo 16-bit with our player on the virtual
// GF1, and with libopenmpt and libxmp for comparison: frames per second.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <xmp.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <map>
#include <stdexcept>
#include <string>

#include "host/outputs/resampler.h"
#include "host/run/key_input.h"
#include "launcher/modplay_program.h"
#include "pc/machine.h"
#include "tests/launcher/module_builder.h"

namespace {

// Renders the same modules with three players and compares their speed. main registers one
// benchmark per player and module; each render function hands its frame count and start time to
// record, which stores a rate in a shared map under "player/module". Once all benchmarks have run,
// main reads the map and prints the ratios, so the keys used at registration and at lookup must
// agree. Loading the module is part of each iteration for all three players.
constexpr int render_seconds = 20;
constexpr std::int64_t output_rate_hz = 48'000;
constexpr std::uint8_t space_scan_code = 0x39;  // the key that ends MODPLAY

// A fresh folder for the PC's drive, removed at the end.
class BenchFolder {
  public:
    BenchFolder() {
        // mkdtemp replaces the six X in place, so it needs a writable string, which afterwards
        // holds the real name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "krv-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    // A copy would remove the folder in its destructor while the original still uses it.
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder() {
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct FrameCount final : pc::SoundSink {
    void samples(const std::int16_t*, std::size_t frames, std::int64_t, std::int64_t) override {
        count += frames;
    }
    std::uint64_t count = 0;
};

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Four channels of looping notes with arpeggio, vibrato and slides.
std::vector<std::uint8_t> test_module() {
    test_support::ModuleBuilder m;
    // The loop spans the whole sample, so a note sounds until the next one in its channel.
    m.song({0, 0}).sample(1, {.words = 2000, .loop_start = 0, .loop_length = 2000});
    // Each channel starts one step further in this list and moves on a step every four rows: row
    // 4, channel 3 gives (1 + 3) % 4 = 0, so 428.
    const std::uint16_t periods[] = {428, 339, 285, 214};
    for (int row = 0; row < 64; row += 4)
        for (int c = 0; c < 4; ++c)
            m.cell(0, row, c,
                   {.sample = 1,
                    .period = periods[(row / 4 + c) % 4],
                    .effect = static_cast<std::uint8_t>(c == 0   ? 0x0
                                                        : c == 1 ? 0x4
                                                                 : 0xA),
                    .param = static_cast<std::uint8_t>(c == 0   ? 0x37
                                                       : c == 1 ? 0x44
                                                                : 0x01)});
    return m.bytes();
}

std::map<std::string, double> frames_per_second;

using Clock = std::chrono::steady_clock;

// Keeps the rate for the ratios printed at the end; key "player/module".
void record(benchmark::State& state, const std::string& key, std::uint64_t frames,
            Clock::time_point start) {
    // The library divides this by its own measured time, CPU time by default, whereas the rate
    // kept below uses wall-clock time since the render function began.
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The library may call a benchmark several times while it looks for an iteration count; the
    // last call's rate replaces the earlier ones.
    frames_per_second[key] = static_cast<double>(frames) / seconds;
}

void render_ours(benchmark::State& state, const std::vector<std::uint8_t>& module,
                 const std::string& key) {
    const auto start = Clock::now();
    BenchFolder folder;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // machine's program opens it.
    std::ofstream(folder.path() / "BENCH.MOD", std::ios::binary)
        .write(reinterpret_cast<const char*>(module.data()),
               static_cast<std::streamsize>(module.size()));
    std::uint64_t frames = 0;
    for (auto _ : state) {
        pc::Machine machine(pc::PcOptions{folder.path(), 0x220});
        FrameCount count;
        host::Resampler resampler(count, output_rate_hz);
        machine.set_sound_sink(&resampler);
        // An absolute time on the machine's clock, which works because each iteration builds a new
        // machine.
        const pc::Time end = render_seconds * pc::picoseconds_per_second;
        bool stopped = false;
        // The program plays until a key comes, so the hook types Space at the first wait after 20
        // virtual seconds. The flag keeps later waits from typing it again. The captured locals
        // outlive the run below.
        machine.set_wait_hook([&] {
            if (stopped || machine.now() < end) return;
            host::type_key(machine, space_scan_code, machine.now());
            stopped = true;
        });
        // The port in the arguments must match the one given to the machine above. The call
        // returns once the program has ended.
        machine.run(krv_modplay_entry, " BENCH.MOD 220 /L");
        // Pushes out what the resampler still holds, so it must come before the count is read.
        resampler.flush();
        frames += count.count;
    }
    record(state, key, frames, start);
}

void render_openmpt(benchmark::State& state, const std::vector<std::uint8_t>& module,
                    const std::string& key) {
    const auto start = Clock::now();
    // Room for 4,800 stereo frames, a tenth of a second; 200 such blocks make the 20 seconds.
    std::vector<std::int16_t> buffer(2 * 4800);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        openmpt::module player(module);
        for (std::uint64_t done = 0; done < render_seconds * output_rate_hz;) {
            const std::size_t got =
                player.read_interleaved_stereo(output_rate_hz, 4800, buffer.data());
            // Zero frames means the song has ended. Only frames really rendered are counted, so a
            // short module still gives a fair rate.
            if (got == 0) break;
            done += got;
            frames += got;
        }
    }
    record(state, key, frames, start);
}

void render_xmp(benchmark::State& state, const std::vector<std::uint8_t>& module,
                const std::string& key) {
    const auto start = Clock::now();
    std::vector<std::int16_t> buffer(2 * 4800);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        xmp_context context = xmp_create_context();
        xmp_load_module_from_memory(context, module.data(), static_cast<long>(module.size()));
        xmp_start_player(context, output_rate_hz, 0);
        for (std::uint64_t done = 0; done < render_seconds * output_rate_hz; done += 4800) {
            // The size is in bytes: 9,600 samples of two bytes are 19,200, or 4,800 frames. A loop
            // argument of 0 turns off the loop check, so the song repeats instead of ending.
            xmp_play_buffer(context, buffer.data(), static_cast<int>(buffer.size() * 2), 0);
            frames += 4800;
        }
        // Teardown runs in the reverse order of the setup: player, module, context.
        xmp_end_player(context);
        xmp_release_module(context);
        xmp_free_context(context);
    }
    record(state, key, frames, start);
}

}  // namespace

int main(int argc, char** argv) {
    const auto song = read_file(KRV_SONG);
    const auto small = test_module();
    const struct {
        const char* name;
        const std::vector<std::uint8_t>* module;
    } modules[] = {{"song", &song}, {"test_module", &small}};
    for (const auto& m : modules) {
        const std::string name = m.name;
        // The lambdas copy this pointer, not the module. The vectors belong to main and outlive
        // the run of the benchmarks.
        const auto* bytes = m.module;
        benchmark::RegisterBenchmark(("ours/" + name).c_str(), [=](benchmark::State& s) {
            render_ours(s, *bytes, "ours/" + name);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("libopenmpt/" + name).c_str(), [=](benchmark::State& s) {
            render_openmpt(s, *bytes, "libopenmpt/" + name);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("libxmp/" + name).c_str(), [=](benchmark::State& s) {
            render_xmp(s, *bytes, "libxmp/" + name);
        })->Unit(benchmark::kMillisecond);
    }
    // Takes the library's own flags out of the arguments, among them the filter that can leave
    // some benchmarks out.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& m : modules) {
        const std::string name = m.name;
        const double ours = frames_per_second["ours/" + name];
        // Looking up a missing key inserts 0, so a player that the filter left out shows up as 0
        // and gets no ratio.
        if (ours == 0) continue;
        for (const char* other : {"libopenmpt", "libxmp"}) {
            const double theirs = frames_per_second[std::string(other) + "/" + name];
            if (theirs > 0)
                std::printf("%s: ours / %s = %.2f\n", name.c_str(), other, ours / theirs);
        }
    }
}
