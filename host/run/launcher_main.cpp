// `launcher`: the intro on the virtual PC.
#include <csignal>
#include <cstdio>
#include <exception>

#include "host/run/fatal_signals.h"
#include "host/run/intro_run.h"
#include "host/run/launcher_image.h"
#include "host/run/launcher_options.h"
#include "host/run/standard_streams.h"
#include "host/run/stop_signals.h"
#include "platform/startup_program.h"

namespace {

// Help and version return before signal handling changes or a PC is built; a bad command line
// leaves as an exception for main.
int run(int argc, char** argv) {
    const host::LauncherOptions options = host::parse_launcher_options(argc, argv);
    if (options.help) return host::print_to_standard_output("launcher", host::launcher_usage());
    if (options.version)
        return host::print_to_standard_output("launcher",
                                              "launcher, <<<Late Again>>> by OMB, version 1.0\n");
    // Set before the run, since reading piped keys already polls for a stop signal.
    host::catch_stop_signals();
    host::catch_fatal_signals();
    // A closed pipe and a file size limit are errors of the write, reported
    // like any other.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    return host::run_intro(options, krv_startup_program, host::launcher_image());
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before anything else, because a file opened later takes the lowest free descriptor,
    // which could be 0, 1 or 2.
    host::hold_closed_standard_streams();
    try {
        return run(argc, argv);
    } catch (const host::UsageError& error) {
        // Exit code 2 marks a wrong command line; other failures exit with 1.
        std::fprintf(stderr, "launcher: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "launcher: %s\n", error.what());
        return 1;
    }
}
