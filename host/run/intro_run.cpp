#include "host/run/intro_run.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>

#include "host/run/built_show.h"
#include "host/run/intro_outputs.h"
#include "host/run/key_input.h"
#include "host/run/run_loop.h"
#include "host/run/terminal_keys.h"
#include "pc/machine.h"

namespace host {
namespace {

constexpr pc::Time millisecond = 1'000'000'000;
constexpr pc::Time recording_key_delay_ps = 1000 * millisecond;
constexpr pc::Time closing_screen_hold_ps = 3000 * millisecond;

// The answers: a key script, the window's keys, the terminal or standard input.
std::unique_ptr<KeyInput> key_input(const LauncherOptions& options, bool recording, bool window) {
    if (options.keys)
        return std::make_unique<KeyScript>(*options.keys, recording ? recording_key_delay_ps : 0);
    if (recording) return std::make_unique<KeyScript>("Y2", recording_key_delay_ps);
    if (window) return std::make_unique<NoKeys>();
    if (::isatty(STDIN_FILENO)) return std::make_unique<TerminalKeys>();
    std::string piped{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    return std::make_unique<KeyScript>(std::move(piped), 0);
}

}  // namespace

int run_intro(const LauncherOptions& options, krv_program_entry_fn program) {
    pc::Machine machine(pc::PcOptions{
        .drive_folder = options.drive, .gus_port = options.gus_port, .programs = intro_programs()});
    IntroOutputs outputs(options, machine);
    const auto keys = key_input(options, outputs.recording(), outputs.frontend() != nullptr);

    RunPlan plan;
    plan.program = program;
    plan.keys = keys.get();
    plan.frontend = outputs.frontend();
    // A recording keeps the closing screen for a while.
    plan.last_screen_ps = outputs.recording() ? closing_screen_hold_ps : 0;
    plan.on_service = [&](pc::Time) { outputs.service(); };
    plan.on_wait = [&] { outputs.flush_text(); };
    const RunOutcome outcome = run_loop(machine, plan);
    outputs.end_text();

    switch (outcome.end) {
        case RunOutcome::End::stopped:
            outputs.stopped();
            if (outcome.exit_code != 0) std::cerr << "launcher: stopped by a signal\n";
            return outcome.exit_code;
        case RunOutcome::End::keys_ran_out:
            std::cerr << "launcher: the launcher waits for a key and none can come; "
                         "give the answers with --keys, for example --keys Y2\n";
            return 1;
        case RunOutcome::End::finished:
            break;
    }
    return outputs.finish(machine.now());
}

}  // namespace host
