#include "host/run/fatal_signals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

#include "host/outputs/leftover_files.h"

namespace host {
namespace {

constexpr int fatal_signals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

// Constant-initialised, so the handler may read it at any time.
struct SavedTerminal {
    std::atomic<int> fd{-1};
    termios settings{};
};
SavedTerminal saved_terminal;

extern "C" void clean_up_and_die(int number) {
    if (const int fd = saved_terminal.fd.load(); fd >= 0)
        ::tcsetattr(fd, TCSANOW, &saved_terminal.settings);
    remove_leftover_files();
    // The handler was reset on entry: the signal now has its default effect.
    ::raise(number);
}

}  // namespace

void catch_fatal_signals() {
    struct sigaction action {};
    action.sa_handler = clean_up_and_die;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int number : fatal_signals) ::sigaction(number, &action, nullptr);
}

void note_terminal(int fd, const termios& settings) {
    saved_terminal.fd.store(-1);
    saved_terminal.settings = settings;
    saved_terminal.fd.store(fd);
}

void forget_terminal() {
    saved_terminal.fd.store(-1);
}

}  // namespace host
