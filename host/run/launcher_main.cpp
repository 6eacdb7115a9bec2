// `launcher`: the intro on the virtual PC.
#include <csignal>
#include <iostream>

#include "host/run/fatal_signals.h"
#include "host/run/intro_run.h"
#include "host/run/launcher_options.h"
#include "host/run/stop_signals.h"
#include "platform/startup_program.h"

// Exit codes: 2 for a command line that cannot be used, 1 for any other exception, otherwise what
// run_intro() returns.
int main(int argc, char** argv) {
    host::LauncherOptions options;
    try {
        options = host::parse_launcher_options(argc, argv);
    } catch (const host::UsageError& error) {
        std::cerr << "launcher: " << error.what() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << host::launcher_usage();
        return 0;
    }
    if (options.version) {
        std::cout << "launcher, <<<Late Again>>> by OMB, version 1.0\n";
        return 0;
    }
    host::catch_stop_signals();
    // Saves the terminal's settings as they are now, so it has to come before the run, which may
    // read keys from the terminal.
    host::catch_fatal_signals();
    // A closed pipe is an error of the write, reported like any other.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return host::run_intro(options, krv_startup_program);
    } catch (const host::UsageError& error) {
        // The run itself can still throw this, for example when the fallback intro.mp4 cannot go
        // into the current folder.
        std::cerr << "launcher: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "launcher: " << error.what() << "\n";
        return 1;
    }
}
