// Where real-time playback stands, in the PC's virtual time: the moment of
// the intro that is being heard (or, without sound, seen) right now. Frames
// are shown by it, and the PC runs ahead of it.
#pragma once

#include <chrono>
#include <optional>

#include "pc/time.h"

namespace host {

class PlaybackClock {
  public:
    virtual ~PlaybackClock() = default;
    virtual pc::Time now_ps() const = 0;
};

// Without sound: the wall clock, at virtual time 0 when it is made. A held
// playback makes it stand at the frame on the screen; it goes on from there.
class WallClock final : public PlaybackClock {
  public:
    pc::Time now_ps() const override { return standing_ ? *standing_ : since_origin() + offset_; }
    void stand_at(pc::Time t) { standing_ = t; }
    void go_on() {
        if (standing_) offset_ = *standing_ - since_origin();
        standing_.reset();
    }

  private:
    pc::Time since_origin() const {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now() - origin_)
                   .count() *
               1000;
    }

    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
    pc::Time offset_ = 0;
    std::optional<pc::Time> standing_;
};

}  // namespace host
