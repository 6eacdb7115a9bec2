// `launcher`: the intro on the virtual PC.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>

#include "host/key_input.h"
#include "host/launcher_options.h"
#include "host/stop_signals.h"
#include "launcher/entry.h"
#include "pc/pc.h"

namespace {

constexpr pc::Time service_period_ps = 10'000'000'000;  // 10 ms

// The launcher is waiting for a key and none can come.
struct NoMoreKeys {};

// Picks the key source in order: --keys, then a terminal on standard input, then piped text. The
// pipe is read to its end before the program starts, so a writer that keeps it open holds the
// launcher here.
std::unique_ptr<host::KeyInput> key_input(const host::LauncherOptions& options) {
    if (options.keys) return std::make_unique<host::KeyScript>(*options.keys, 0);
    if (::isatty(STDIN_FILENO)) return std::make_unique<host::TerminalKeys>();
    std::string piped{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    return std::make_unique<host::KeyScript>(std::move(piped), 0);
}

// Text the PC prints goes to stdout as it is printed; LF CR is one line
// break, and a cleared screen starts a new line.
class TextMirror {
  public:
    // Dropping CR turns the pair LF CR into one newline. Completed lines are flushed at once; an
    // unfinished one stays buffered until the pause hook flushes it.
    void text(char c) {
        if (c == '\r') return;
        std::putchar(c);
        line_open_ = c != '\n';
        if (!line_open_) std::fflush(stdout);
    }
    // Adds a newline only after unfinished text, so repeated calls leave no blank lines.
    void end_line() {
        if (line_open_) text('\n');
    }

  private:
    bool line_open_ = false;
};

int run(const host::LauncherOptions& options) {
    pc::Pc pc(pc::PcOptions{options.drive, options.gus_port});
    const auto keys = key_input(options);
    TextMirror mirror;
    pc.bios().set_text_listener([&](char c) { mirror.text(c); });
    pc.bios().set_mode_listener([&](std::uint8_t) { mirror.end_line(); });
    // The flush shows a question that has no newline yet. The signal is tested before a key is
    // offered, so a stop wins over remaining keys; an offer that returns false ends the run.
    pc.set_pause_hook([&] {
        std::fflush(stdout);
        if (host::stop_signal()) throw host::StopRun{128 + host::stop_signal()};
        if (!keys->offer(pc)) throw NoMoreKeys{};
    });
    // Catches a signal while the program runs without pausing, when the pause hook is not called.
    // SIGINT, number 2, gives exit code 128 + 2 = 130.
    pc.set_service(service_period_ps, [](pc::Time) {
        if (host::stop_signal()) throw host::StopRun{128 + host::stop_signal()};
    });
    try {
        pc.dos().run(krv_launcher_entry);
    } catch (const host::StopRun& stop) {
        // Files the program created are removed on both early ends, here and when keys run out,
        // but kept after a normal return.
        pc.dos().remove_created_files();
        mirror.end_line();
        std::cerr << "\nlauncher: stopped by a signal\n";
        return stop.exit_code;
    } catch (const NoMoreKeys&) {
        pc.dos().remove_created_files();
        mirror.end_line();
        std::cerr << "\nlauncher: the launcher waits for a key and none can come; "
                     "give the answers with --keys, for example --keys Y2\n";
        return 1;
    }
    mirror.end_line();
    return 0;
}

}  // namespace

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
    try {
        // run must catch NoMoreKeys itself: it does not derive from std::exception, so the handler
        // below would let it through.
        return run(options);
    } catch (const std::exception& error) {
        std::cerr << "launcher: " << error.what() << "\n";
        return 1;
    }
}
