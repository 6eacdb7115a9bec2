/*
 * Builds a virtual PC from the options, chooses where its keys come from, and runs the launcher on
 * it until the run finishes, is stopped or runs out of keys. A RestartRun thrown out of run_loop
 * leads to another pass of the loop, with a new machine and a freshly loaded module, while the
 * same outputs object carries on. With an inspect frame set, neither the outputs nor the loop is
 * reached.
 */
#include "host/run/intro_run.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>

#include "host/run/built_show.h"
#include "host/run/intro_outputs.h"
#include "host/run/key_input.h"
#include "host/run/memory_module.h"
#include "host/run/run_loop.h"
#include "host/run/stop_signals.h"
#include "host/run/study_run.h"
#include "host/run/terminal_keys.h"
#include "pc/machine.h"

namespace host {
namespace {

// Times count picoseconds: 1'000'000'000 of them make one millisecond, so the key delay below is
// one second of the PC's time.
constexpr pc::Time millisecond = 1'000'000'000;
constexpr pc::Time recording_key_delay_ps = 1000 * millisecond;
constexpr pc::Time closing_screen_hold_ps = 3000 * millisecond;

// A signal that lands just before poll() does not interrupt it; this timeout bounds how long the
// stop then goes unnoticed.
constexpr int signal_look_ms = 100;

// Standard input to its end, or as far as it came before a stop signal.
std::string piped_keys() {
    std::string keys;
    char buffer[4096];
    while (!stop_signal()) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, signal_look_ms);
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        // A failed poll becomes -1 with its errno kept; it is not EINTR, so the loop ends with the
        // keys read so far.
        const ssize_t n = ready < 0 ? -1 : ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        keys.append(buffer, static_cast<std::size_t>(n));
    }
    return keys;
}

// The answers: a key script, the window's keys, the terminal or standard input.
std::unique_ptr<KeyInput> key_input(const LauncherOptions& options, bool recording, bool window) {
    // The order decides: --keys wins over everything, and a recording answers by itself without
    // touching standard input.
    if (options.keys)
        return std::make_unique<KeyScript>(*options.keys, recording ? recording_key_delay_ps : 0);
    if (recording) return std::make_unique<KeyScript>("Y2", recording_key_delay_ps);
    if (window) return std::make_unique<NoKeys>();
    if (::isatty(STDIN_FILENO)) return std::make_unique<TerminalKeys>();
    return std::make_unique<KeyScript>(piped_keys(), 0);
}

}  // namespace

int run_intro(const LauncherOptions& options, krv_program_entry_fn program,
              std::span<const std::uint8_t> launcher_image) {
    const pc::PcOptions pc_options{
        .drive_folder = options.drive, .gus_port = options.gus_port, .programs = intro_programs()};
    auto machine = std::make_unique<pc::Machine>(pc_options);
    if (options.inspect) {
        const auto keys = key_input(options, false, false);
        return inspect_intro(options, *machine, *keys, program);
    }
    IntroOutputs outputs(options, *machine);
    // The first start runs the launcher linked in; each start again a fresh
    // load of its module, made before the run before is given up.
    std::unique_ptr<MemoryModule> running, next;
    outputs.allow_restart([&] { next = std::make_unique<MemoryModule>(launcher_image); });
    for (;;) {
        // Made anew for each pass, so a restarted run types its key script from the first key.
        const auto keys = key_input(options, outputs.recording(), outputs.frontend() != nullptr);
        RunPlan plan;
        plan.program = running ? running->entry() : program;
        plan.keys = keys.get();
        plan.frontend = outputs.frontend();
        // A recording keeps the closing screen for a while.
        plan.last_screen_ps = outputs.recording() ? closing_screen_hold_ps : 0;
        plan.on_service = [&](pc::Time now) { outputs.service(now); };
        plan.on_wait = [&] { outputs.flush_text(); };
        RunOutcome outcome;
        try {
            outcome = run_loop(*machine, plan);
        } catch (const RestartRun&) {
            // The outputs move to the new PC while the old one still exists; the assignment after
            // that destroys it.
            auto again = std::make_unique<pc::Machine>(pc_options);
            outputs.restarted(*again);
            machine = std::move(again);
            // Unloads the module of the run before, if there was one, once its PC is gone.
            running = std::move(next);
            continue;
        }
        outputs.end_text();
        if (outcome.end == RunOutcome::End::stopped) outputs.stopped();
        if (outcome.end != RunOutcome::End::finished) return unfinished_run_exit_code(outcome);
        return outputs.finish(machine->now());
    }
}

int unfinished_run_exit_code(const RunOutcome& outcome) {
    if (outcome.end == RunOutcome::End::keys_ran_out) {
        std::cerr << "launcher: the launcher waits for a key and none can come; "
                     "give the answers with --keys, for example --keys Y2\n";
        return 1;
    }
    // An exit code of 0 here is a quit and prints nothing.
    if (outcome.exit_code != 0) std::cerr << "launcher: stopped by a signal\n";
    return outcome.exit_code;
}

}  // namespace host
