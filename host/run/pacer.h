// Keeps virtual time from running ahead of the wall clock.
#pragma once

#include <chrono>

#include "pc/time.h"

namespace host {

class Pacer {
  public:
    // Sleeps until the wall clock has caught up with virtual time `now`. A run
    // that fell far behind (the machine was busy, the window was dragged) picks
    // up from where it is instead of racing to catch up.
    void wait_for(pc::Time now);

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr pc::Time late_limit_ps = 250'000'000'000;  // 250 ms
    bool started_ = false;
    Clock::time_point wall_origin_;
    pc::Time virtual_origin_ = 0;
};

}  // namespace host
