// launcher --inspect N: the intro runs headless to show frame N, and its
// moment goes to standard output as JSON; with --frames DIR the frame and
// its four planes are written there as indexed PNGs.
#pragma once

#include "host/run/key_input.h"
#include "host/run/launcher_options.h"
#include "pc/machine.h"
#include "platform/bus.h"

namespace host {

// Returns the exit code: 0 when the frame was reached.
int inspect_intro(const LauncherOptions& options, pc::Machine& machine, KeyInput& keys,
                  krv_program_entry_fn program);

}  // namespace host
