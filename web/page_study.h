// The page's inspector in a run: it stands between the PC and the run's
// frame and sound sinks. Until the show frame the page asked for, the run goes
// as fast as the machine computes with no picture and no sound wanted; at
// that frame's retrace it holds inside the frame's call (the PC's state is
// that of the frame), hands the page the picture, its video memory and its
// moment, and waits for the page: a later frame to go on to unseen, or play,
// from which on the sinks get everything from this frame on. An earlier
// frame is a fresh run's (the page starts one), as the programs' own state
// is only fresh in a fresh module.
#pragma once

#include <cstdint>
#include <optional>

#include "host/study/show_clock.h"
#include "pc/frame.h"
#include "pc/machine.h"
#include "pc/sound.h"

namespace web {

class PageInspector final : public pc::FrameSink, public pc::SoundSink {
  public:
    PageInspector(pc::Machine& machine, std::uint64_t hold_at, pc::FrameSink& frames,
                  pc::SoundSink& sound)
        : machine_(machine), frames_(frames), sound_(sound), target_(hold_at) {}

    void retrace(std::uint64_t number, pc::Time time) override;
    bool wants_frame(std::uint64_t number) const override;
    void frame(const pc::Frame& frame) override;

    bool wants_samples() const override { return !target_ && sound_.wants_samples(); }
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override;

  private:
    void hold(const pc::Frame& frame);

    pc::Machine& machine_;
    pc::FrameSink& frames_;
    pc::SoundSink& sound_;
    host::ShowClock clock_;
    std::optional<std::uint64_t> now_;     // the show frame of the retrace under way
    std::optional<std::uint64_t> target_;  // the show frame to hold at; none while playing
    double progress_ms_ = 0;               // when the page was last told how far a seek is
};

}  // namespace web
