// Frames waiting for their time on the screen. Each is due at its virtual
// time, read against the playback clock. When the screen gets a look only
// after several have come due, the newest of them is shown and the ones
// before it are dropped, so that no picture is shown after a newer one was
// due. A frame shown more than one refresh after its time (its successor
// was not there yet) is shown late.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "pc/frame.h"
#include "pc/time.h"

namespace host {

class FrameQueue {
  public:
    void push(const pc::Frame& frame);

    // The frame to show at playback time `now`, if one has come due.
    std::optional<pc::Frame> take_due(pc::Time now);
    // The first frame `wanted` out of its turn (a held playback steps to
    // it); the frames before it go, all of them when none is wanted.
    std::optional<pc::Frame> take_first(const std::function<bool(const pc::Frame&)>& wanted);
    // When the next frame is due; pc::never when none waits.
    pc::Time next_due() const { return waiting_.empty() ? pc::never : waiting_.front().frame.time; }
    bool empty() const { return waiting_.empty(); }

    std::uint64_t dropped() const { return dropped_; }
    std::uint64_t late() const { return late_; }

  private:
    struct Waiting {
        pc::Frame frame;
        pc::Time refresh_ps;  // since the frame before it
    };
    std::deque<Waiting> waiting_;
    std::optional<pc::Time> last_pushed_;
    std::uint64_t dropped_ = 0;
    std::uint64_t late_ = 0;
};

}  // namespace host
