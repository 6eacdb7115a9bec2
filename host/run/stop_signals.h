// SIGINT, SIGTERM and SIGHUP (the terminal went away) end a run cleanly: the
// handler only notes the signal, and the run stops at its next service point
// or when a program waits for a key, whichever comes first.
#pragma once

namespace host {

// The signal's number once one has come, else 0.
int stop_signal();
void catch_stop_signals();

// Thrown to end a run early; carries the exit code.
struct StopRun {
    int exit_code;
};

}  // namespace host
