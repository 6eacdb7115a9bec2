// Frames waiting for their moment on the playback clock, which each front end
// reads in its own unit: virtual time in the window, sample frames played in
// the page. When the screen gets a look only after several have come due,
// the newest of them is shown and the ones before it are dropped, so that no
// picture is shown after a newer one was due. A frame shown more than one
// refresh after its moment (its successor was not there yet) is shown late.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "pc/frame.h"
#include "pc/time.h"

namespace host {

class FrameQueue {
  public:
    // `due`: the clock's reading when the frame is to be shown; it never goes back.
    void push(const pc::Frame& frame, std::int64_t due);

    // The frame to show at clock reading `now`, if one has come due.
    std::optional<pc::Frame> take_due(std::int64_t now);
    // The first frame `wanted` out of its turn (a held playback steps to
    // it); the frames before it go, all of them when none is wanted.
    std::optional<pc::Frame> take_first(const std::function<bool(const pc::Frame&)>& wanted);
    // Drops every frame waiting: the clock goes back (a run started again),
    // and the next frame pushed has no refresh before it.
    void clear();
    // When the next frame is due; pc::never when none waits.
    std::int64_t next_due() const { return waiting_.empty() ? pc::never : waiting_.front().due; }
    bool empty() const { return waiting_.empty(); }

    std::uint64_t dropped() const { return dropped_; }
    std::uint64_t late() const { return late_; }

  private:
    struct Waiting {
        pc::Frame frame;
        std::int64_t due;
        std::int64_t refresh;  // since the frame before it
    };
    std::deque<Waiting> waiting_;
    std::optional<std::int64_t> last_due_;
    std::uint64_t dropped_ = 0;
    std::uint64_t late_ = 0;
};

}  // namespace host
