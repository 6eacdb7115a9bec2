// One run of the intro: the PC, the program on it, and where its pictures,
// sound and keys go (a window, a recording, files).
#pragma once

#include "host/run/launcher_options.h"
#include "host/run/run_loop.h"
#include "platform/bus.h"

namespace host {

// Runs `program` (the launcher) on a PC built from the options; returns the
// exit code.
int run_intro(const LauncherOptions& options, krv_program_entry_fn program);

// What a run that did not finish exits with, after one line on stderr about
// why (none for a quit).
int unfinished_run_exit_code(const RunOutcome& outcome);

}  // namespace host
