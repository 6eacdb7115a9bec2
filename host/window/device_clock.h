// The sound device's clock as the pictures follow it. The device takes its
// frames in pulls, and a sound server may pull several at once (PulseAudio
// does while it fills its buffer): counted as they are taken, the clock
// would leap a few refreshes ahead and the frames it overtook would be
// dropped. So the clock runs with the wall clock and is drawn towards the
// frames taken, about half a second to make up a difference; it is never
// ahead of what the device has taken (it stands still while the device
// plays silence), and it never runs backwards.
#pragma once

#include <chrono>
#include <cstdint>

#include "pc/time.h"

namespace host {

class DeviceClock {
  public:
    using Clock = std::chrono::steady_clock;

    explicit DeviceClock(int rate_hz) : rate_hz_(rate_hz) {}

    // A pull at `at` took `frames` frames of sound (fewer than it asked for
    // when the sound ran dry).
    void pulled(std::uint64_t frames, Clock::time_point at);
    // The virtual time being heard at `at`; `at` never goes back.
    pc::Time now_ps(Clock::time_point at);
    // The device goes on from frame `frame` at `at` (a held playback moved):
    // the clock stands there until the next pull.
    void jump_to(std::uint64_t frame, Clock::time_point at);

  private:
    // Where the frames taken put the device at `at`: the last pull plays
    // from the moment it was taken.
    pc::Time taken_clock_ps(Clock::time_point at) const;

    int rate_hz_;
    std::uint64_t taken_before_ = 0;  // by the pulls before the last
    std::uint64_t taken_ = 0;         // by the last pull
    Clock::time_point taken_at_;
    bool pulled_ = false;
    pc::Time shown_ps_ = 0;  // what now_ps() said last, at read_at_
    Clock::time_point read_at_;
};

}  // namespace host
