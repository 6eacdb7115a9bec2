// Progress of a recording on stderr: a bar on a terminal, a plain line every
// few seconds otherwise.
#pragma once

#include <chrono>
#include <cstdint>

namespace host {

class Progress {
  public:
    Progress();
    // `done`: about how much of the run is behind it, from 0 to 1.
    void update(std::uint64_t frames, double done);
    void finish(std::uint64_t frames);

  private:
    void print(std::uint64_t frames, double done, bool final_line);

    using Clock = std::chrono::steady_clock;
    bool terminal_;
    Clock::time_point start_;
    Clock::time_point last_print_;
};

}  // namespace host
