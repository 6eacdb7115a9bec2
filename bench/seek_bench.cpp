// The cost of a seek: a run from power-on to show frame N with no picture
// and no sound wanted on the way, as `launcher --inspect N` makes it and as
// a step back in the window starts it, with the launcher loaded afresh from
// its module for every run (so the runs repeat). Without the process's start.
//
// Run it from the build folder: it takes the show from ../bin/KRV_LA.000 (or
// KRV_BIN) and the launcher's module from ../launcher/launcher_module.so.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/run/built_show.h"
#include "host/run/key_input.h"
#include "host/run/memory_module.h"
#include "host/study/show_frame_run.h"
#include "pc/machine.h"

namespace {

namespace fs = std::filesystem;

fs::path build_folder() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

fs::path show_file() {
    if (const char* bin = std::getenv("KRV_BIN")) return fs::path(bin) / "KRV_LA.000";
    return build_folder() / "bin" / "KRV_LA.000";
}

std::vector<std::uint8_t> launcher_module() {
    std::ifstream file(build_folder() / "launcher" / "launcher_module.so", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void RunToShowFrame(benchmark::State& state) {
    const auto show_frame = static_cast<std::uint64_t>(state.range(0));
    const fs::path drive = fs::temp_directory_path() / ("krv-bench-" + std::to_string(::getpid()));
    fs::create_directories(drive);
    fs::copy_file(show_file(), drive / "KRV_LA.000", fs::copy_options::overwrite_existing);
    const std::vector<std::uint8_t> image = launcher_module();
    if (image.empty()) state.SkipWithError("no launcher_module.so in ../launcher");
    for (auto _ : state) {
        if (image.empty()) break;
        const host::MemoryModule launcher(image);
        pc::Machine machine(pc::PcOptions{
            .drive_folder = drive, .gus_port = 0x220, .programs = host::intro_programs()});
        host::KeyScript keys("Y2", 0);
        host::RunPlan plan;
        plan.program = launcher.entry();
        plan.keys = &keys;
        const host::ShowFrameRun run = host::run_to_show_frame(machine, plan, show_frame);
        if (!run.reached) {
            state.SkipWithError("the run ended before the frame");
            break;
        }
        benchmark::DoNotOptimize(run.reached->picture.pixels.data());
    }
    fs::remove_all(drive);
}
BENCHMARK(RunToShowFrame)
    ->Arg(1)
    ->Arg(1500)
    ->Arg(3100)
    ->Arg(5490)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
