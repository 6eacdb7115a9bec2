#include "host/run/fatal_signals.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "host/outputs/leftover_files.h"

namespace host {
namespace {

constexpr int fatal_signals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

// The terminal as the run found it; set before the handler is installed.
bool terminal_saved = false;
termios saved_terminal{};

extern "C" void clean_up_and_die(int number) {
    if (terminal_saved) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
    remove_leftover_files();
    // The handler was reset on entry: the signal now has its default effect.
    ::raise(number);
}

}  // namespace

void catch_fatal_signals() {
    terminal_saved = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved_terminal) == 0;
    struct sigaction action {};
    action.sa_handler = clean_up_and_die;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int number : fatal_signals) ::sigaction(number, &action, nullptr);
}

}  // namespace host
