// A fatal signal (SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL) still ends the
// process as that signal, but first gives the terminal back as it was and
// removes the files the run had not completed; the handler uses
// async-signal-safe calls only.
#pragma once

#include <termios.h>

namespace host {

void catch_fatal_signals();

// The terminal settings to put back on `fd`; until forget_terminal().
void note_terminal(int fd, const termios& settings);
void forget_terminal();

}  // namespace host
