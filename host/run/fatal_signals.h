// A fatal signal (SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL) still ends the
// process as that signal, but first gives the terminal back as it was when
// catch_fatal_signals() was called and removes the files the run had not
// completed; the handler uses async-signal-safe calls only.
#pragma once

namespace host {

void catch_fatal_signals();

}  // namespace host
