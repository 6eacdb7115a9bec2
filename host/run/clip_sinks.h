// What a clip (host/run/clip_range.h) lets through to the files it limits:
// the frames of its retraces, at times from the clip's start, and the 48 kHz
// sound from its first frame's time to the time after its last: the same
// samples as a whole run's at those times.
#pragma once

#include <cstdint>
#include <vector>

#include "host/run/clip_range.h"
#include "host/run/frame_fanout.h"
#include "host/run/sound_fanout.h"
#include "pc/machine.h"

namespace host {

// Holds the sound until the clip is known at its time, then passes on what
// lies in the clip.
class ClipSound final : public pc::SoundSink {
  public:
    ClipSound(const ClipRange& range, pc::SoundSink& output) : range_(range), output_(output) {}
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override;
    // Nothing is held for outputs that want no sound.
    bool wants_samples() const override { return output_.wants_samples(); }
    // After every retrace.
    void release() { pass_until(range_.known_until()); }
    // The run has ended: nothing more comes, and what is held is decided.
    void finish() { pass_until(INT64_MAX); }

  private:
    // Passes on or drops what lies before `known` (INT64_MAX: all held).
    void pass_until(pc::Time known);

    const ClipRange& range_;
    pc::SoundSink& output_;
    std::vector<std::int16_t> held_;  // left/right pairs
    std::int64_t first_held_ = 0;     // the number of the first pair held
    std::int64_t rate_numerator_ = 1, rate_denominator_ = 1;
};

// Follows the show's place at every retrace and hands the clip's frames on.
class ClipFrames final : public pc::FrameSink {
  public:
    ClipFrames(const pc::Machine& machine, ClipRange& range, ClipSound& sound,
               pc::FrameSink& output)
        : machine_(&machine), range_(range), sound_(sound), output_(output) {}
    // The PC whose show it follows, a new one after a restart.
    void follow(const pc::Machine& machine) { machine_ = &machine; }
    void retrace(std::uint64_t number, pc::Time time) override;
    bool wants_frame(std::uint64_t number) const override {
        return range_.holds_latest() && output_.wants_frame(number);
    }
    void frame(const pc::Frame& frame) override;

  private:
    const pc::Machine* machine_;
    ClipRange& range_;
    ClipSound& sound_;
    pc::FrameSink& output_;
};

// A clip and the files it limits, which join `frames_out` and `sound_out`;
// the run's frames go into `frames`, its 48 kHz sound into `sound`.
struct ClipOutputs {
    ClipOutputs(const pc::Machine& machine, std::optional<ClipBound> from,
                std::optional<ClipBound> to)
        : range(from, to), sound(range, sound_out), frames(machine, range, sound, frames_out) {}
    ClipOutputs(const ClipOutputs&) = delete;
    ClipOutputs& operator=(const ClipOutputs&) = delete;

    ClipRange range;
    FrameFanout frames_out;
    SoundFanout sound_out;
    ClipSound sound;
    ClipFrames frames;
};

}  // namespace host
