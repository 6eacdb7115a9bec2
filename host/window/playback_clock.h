// Where real-time playback stands, in the PC's virtual time: the moment of
// the intro that is being heard (or, without sound, seen) right now. Frames
// are shown by it, and the PC runs ahead of it.
#pragma once

#include <chrono>

#include "pc/time.h"

namespace host {

class PlaybackClock {
  public:
    virtual ~PlaybackClock() = default;
    virtual pc::Time now_ps() const = 0;
};

// Without sound: the wall clock, at virtual time 0 when it is made.
class WallClock final : public PlaybackClock {
  public:
    pc::Time now_ps() const override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now() - origin_)
                   .count() *
               1000;
    }

  private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

}  // namespace host
