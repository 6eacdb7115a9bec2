// One run of the intro: the PC, the program on it, and where its pictures,
// sound and keys go (a window, a recording, files).
#pragma once

#include <cstdint>
#include <span>

#include "host/run/launcher_options.h"
#include "host/run/run_loop.h"
#include "platform/bus.h"

namespace host {

// Runs `program` (the launcher) on a PC built from the options; returns the
// exit code. A step back in the window starts the run again on a new PC,
// with the launcher loaded afresh from `launcher_image` (launcher_image.h).
int run_intro(const LauncherOptions& options, krv_program_entry_fn program,
              std::span<const std::uint8_t> launcher_image);

// What a run that did not finish exits with, after one line on stderr about
// why (none for a quit).
int unfinished_run_exit_code(const RunOutcome& outcome);

}  // namespace host
