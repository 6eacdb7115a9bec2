// Progress of a recording on stderr: a bar on a terminal, a plain line every
// few seconds otherwise.
#pragma once

#include <chrono>
#include <cstdint>

#include "pc/time.h"

namespace host {

class Progress {
  public:
    // `expected_ps`: about how much virtual time the whole run takes.
    explicit Progress(pc::Time expected_ps);
    void update(std::uint64_t frames, pc::Time now);
    void finish(std::uint64_t frames, pc::Time now);

  private:
    void print(std::uint64_t frames, pc::Time now, bool final_line);

    using Clock = std::chrono::steady_clock;
    pc::Time expected_ps_;
    bool terminal_;
    Clock::time_point start_;
    Clock::time_point last_print_;
};

}  // namespace host
