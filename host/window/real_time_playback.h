// Real-time playback in the window. While no program waits for a key the PC
// runs ahead of the playback clock by a deep buffer, so that a stall of the
// machine is ridden out; while one waits, it runs just in time, so that a
// key typed is answered at once. Frames wait in a queue and are shown when
// the sound of their moment is heard: the clock (what the device has taken)
// less the device's latency, so picture and sound stay together.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "host/run/frame_queue.h"
#include "host/run/pacing.h"
#include "host/window/audio_output.h"
#include "host/window/playback_clock.h"
#include "host/window/playback_stats.h"
#include "pc/frame.h"
#include "pc/time.h"

namespace host {

// How the playback lets wall time pass; a test's fake moves its own clock.
using Sleep = std::function<void(std::chrono::nanoseconds)>;
void sleep_for(std::chrono::nanoseconds wait);

class RealTimePlayback final : public pc::FrameSink {
  public:
    // `audio`, when there is sound, is what `clock` reads; it is started
    // once the PC has run ahead far enough. `show` puts a frame on the screen,
    // `look_after_host` handles the window's events (and may throw to end
    // the run); both are called only from keep_pace() and finish().
    RealTimePlayback(const PlaybackClock& clock, AudioOutput* audio, Pacing pacing,
                     std::function<void(const pc::Frame&)> show,
                     std::function<void()> look_after_host, Sleep sleep = sleep_for);

    void frame(const pc::Frame& frame) override { queue_.push(frame, frame.time); }

    // A program paused in a polling loop: it waits for a key.
    void program_waits() { program_waited_ = true; }

    // From the PC's service at virtual time `now`: shows the frames that
    // came due, looks after the host, and holds the PC while it is further
    // ahead of the clock than it should be.
    void keep_pace(pc::Time now);
    // The run ended at `end`: plays and shows what is queued.
    void finish(pc::Time end);

    // While the playback is held: the first queued frame `wanted` on the
    // screen now (false when none is, and the queue is emptied), or a frame
    // as it comes.
    bool show_queued(const std::function<bool(const pc::Frame&)>& wanted);
    void show_now(const pc::Frame& frame);
    // While held: the frames queued go, and the next come from a run
    // started again (the picture on the screen stays).
    void rewind() { queue_.clear(); }

    const std::optional<pc::Frame>& on_screen() const { return on_screen_; }
    // The virtual time played so far.
    pc::Time played_ps() const { return clock_.now_ps(); }
    PlaybackTrouble trouble() const;

  private:
    // How far the PC is ahead of the clock.
    pc::Time ahead(pc::Time now) const;
    // The virtual time being heard (seen, without sound) now.
    pc::Time heard_ps() const;
    // Shows the newest frame due once `moment` is heard.
    void show_due(pc::Time moment);
    // Lets wall time pass until the clock reaches `until`, at most a little
    // at a time so that host keys act at once.
    void wait_towards(pc::Time until);

    const PlaybackClock& clock_;
    AudioOutput* audio_;
    Pacing pacing_;
    std::function<void(const pc::Frame&)> show_;
    std::function<void()> look_after_host_;
    Sleep sleep_;
    FrameQueue queue_;
    std::optional<pc::Frame> on_screen_;
    bool program_waited_ = false;
};

}  // namespace host
