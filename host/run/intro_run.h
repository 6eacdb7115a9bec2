// One run of the intro: the PC, the program on it, and where its pictures,
// sound and keys go (a window, a recording, files).
#pragma once

#include "host/run/launcher_options.h"
#include "platform/bus.h"

namespace host {

// Runs `program` (the launcher) on a PC built from the options; returns the
// exit code.
int run_intro(const LauncherOptions& options, krv_program_entry_fn program);

}  // namespace host
