// Progress on stderr. A ProgressLine is one line: on a terminal it is
// rewritten in place a few times a second; elsewhere (a log, a pipe) each
// version stands on a line of its own, one every so often, or only the last.
// A recording's Progress shows the share done on it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace host {

class ProgressLine {
  public:
    using Clock = std::chrono::steady_clock;
    // Off a terminal, a line every `log_interval`; without one only the last.
    explicit ProgressLine(std::optional<Clock::duration> log_interval);

    bool terminal() const { return terminal_; }
    // Whether a line shown now would be printed: the text is worth making
    // only then.
    bool due() const;
    void show(const std::string& text);
    // The last line, and the end of it.
    void finish(const std::string& text);

  private:
    void print(const std::string& text, bool last);

    bool terminal_;
    std::optional<Clock::duration> log_interval_;
    Clock::time_point printed_at_;    // the start counts as printed
    std::size_t printed_length_ = 0;  // on a terminal, what the next line covers
};

// A recording's progress: a bar, the frames and the time to go on a
// terminal; a plain line every few seconds otherwise.
class Progress {
  public:
    Progress();
    // `done`: about how much of the run is behind it, from 0 to 1.
    void update(std::uint64_t frames, double done);
    void finish(std::uint64_t frames);

  private:
    std::string text(std::uint64_t frames, double done) const;

    ProgressLine line_;
    ProgressLine::Clock::time_point start_;
};

}  // namespace host
