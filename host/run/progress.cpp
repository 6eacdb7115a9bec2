/*
 * Writes progress lines to stderr and works out what they say. Progress asks its ProgressLine
 * whether a line is due before it formats one; show drops a text that comes too soon, while finish
 * prints whatever the time. One steady clock serves both the interval between lines and the time
 * estimate.
 */
#include "host/run/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace host {
namespace {

constexpr auto terminal_interval = std::chrono::milliseconds(100);
constexpr auto recording_log_interval = std::chrono::seconds(5);
constexpr int bar_width = 30;

}  // namespace

ProgressLine::ProgressLine(std::optional<Clock::duration> log_interval)
    : terminal_(::isatty(STDERR_FILENO) != 0),
      log_interval_(log_interval),
      printed_at_(Clock::now()) {}

bool ProgressLine::due() const {
    // Past this line log_interval_ holds a value whenever terminal_ is false, which the
    // dereference below needs.
    if (!terminal_ && !log_interval_) return false;
    return Clock::now() - printed_at_ >= (terminal_ ? terminal_interval : *log_interval_);
}

void ProgressLine::show(const std::string& text) {
    if (!due()) return;
    printed_at_ = Clock::now();
    print(text, false);
}

void ProgressLine::finish(const std::string& text) {
    print(text, true);
}

void ProgressLine::print(const std::string& text, bool last) {
    if (terminal_) {
        // Blanks over what is left of a longer line before.
        const std::size_t blanks =
            printed_length_ > text.size() ? printed_length_ - text.size() : 0;
        // After a line of 40 characters, a text of 35 gets 5 blanks: the empty string padded to
        // that width.
        std::fprintf(stderr, "\r%s%*s%s", text.c_str(), static_cast<int>(blanks), "",
                     last ? "\n" : "");
        // The newline ends the line, so the next one has nothing to cover.
        printed_length_ = last ? 0 : text.size();
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::fflush(stderr);
}

Progress::Progress() : line_(recording_log_interval), start_(ProgressLine::Clock::now()) {}

void Progress::update(std::uint64_t frames, double done) {
    // Held at 99% so that 100% appears only from finish.
    if (line_.due()) line_.show(text(frames, std::min(0.99, done)));
}

void Progress::finish(std::uint64_t frames) {
    line_.finish(text(frames, 1.0));
}

std::string Progress::text(std::uint64_t frames, double done) const {
    const double elapsed =
        std::chrono::duration<double>(ProgressLine::Clock::now() - start_).count();
    // Takes the rest to go at the pace so far: 30 s for a quarter leaves 30 * 0.75 / 0.25 = 90 s.
    // At 0 there is no pace to go by, and the estimate is 0.
    const double remaining = done > 0 ? elapsed * (1 - done) / done : 0;
    const int percent = static_cast<int>(done * 100);
    const auto frame_count = static_cast<unsigned long long>(frames);
    char text[160];
    if (line_.terminal()) {
        char bar[bar_width + 1];
        const int filled = static_cast<int>(done * bar_width);
        for (int i = 0; i < bar_width; ++i) bar[i] = i < filled ? '#' : '.';
        bar[bar_width] = '\0';
        std::snprintf(text, sizeof text, "[%s] %3d%%  %llu frames  %.1f s elapsed, %.1f s to go",
                      bar, percent, frame_count, elapsed, remaining);
    } else {
        std::snprintf(text, sizeof text,
                      "recording: %d%%, %llu frames, %.1f s elapsed, %.1f s to go", percent,
                      frame_count, elapsed, remaining);
    }
    return text;
}

}  // namespace host
