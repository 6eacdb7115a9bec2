#include "host/run/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace host {
namespace {

constexpr auto terminal_interval = std::chrono::milliseconds(200);
constexpr auto log_interval = std::chrono::seconds(5);
constexpr int bar_width = 30;

}  // namespace

Progress::Progress()
    : terminal_(::isatty(STDERR_FILENO)), start_(Clock::now()), last_print_(start_) {}

void Progress::update(std::uint64_t frames, double done) {
    const auto wall = Clock::now();
    if (wall - last_print_ <
        (terminal_ ? Clock::duration(terminal_interval) : Clock::duration(log_interval)))
        return;
    last_print_ = wall;
    print(frames, std::min(0.99, done), false);
}

void Progress::finish(std::uint64_t frames) {
    print(frames, 1.0, true);
}

void Progress::print(std::uint64_t frames, double done, bool final_line) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    const double remaining = done > 0 ? elapsed * (1 - done) / done : 0;
    const int percent = static_cast<int>(done * 100);
    if (terminal_) {
        char bar[bar_width + 1];
        const int filled = static_cast<int>(done * bar_width);
        for (int i = 0; i < bar_width; ++i) bar[i] = i < filled ? '#' : '.';
        bar[bar_width] = '\0';
        std::fprintf(stderr, "\r[%s] %3d%%  %llu frames  %.1f s elapsed, %.1f s to go ", bar,
                     percent, static_cast<unsigned long long>(frames), elapsed, remaining);
        if (final_line) std::fputc('\n', stderr);
    } else {
        std::fprintf(stderr, "recording: %d%%, %llu frames, %.1f s elapsed, %.1f s to go\n",
                     percent, static_cast<unsigned long long>(frames), elapsed, remaining);
    }
    std::fflush(stderr);
}

}  // namespace host
