// One run of the intro: the PC, the launcher on it, and where its pictures,
// sound and keys go (a window, a recording, files).
#pragma once

#include "host/run/launcher_options.h"

namespace host {

// Returns the exit code.
int run_intro(const LauncherOptions& options);

}  // namespace host
