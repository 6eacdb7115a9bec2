// The listener's sound, at the card's own rate, into the audio worklet's ring
// (browser.h), and the sample frame that each moment of virtual time falls on:
// what a picture waits for before the page shows it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/sound.h"
#include "pc/time.h"

namespace web {

class SoundRing final : public pc::SoundSink {
  public:
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override;

    // The PC has handed out its sound up to virtual time `now`.
    void handed_out_to(pc::Time now);
    // The sample frame, counted from the start of the run, that plays at
    // virtual time `time` (at or after the last handed_out_to).
    std::uint64_t sample_frame_at(pc::Time time) const;
    std::uint64_t written() const { return written_; }
    // Sample frames in a span of virtual time, at the rate now.
    std::size_t frames_in(pc::Time span) const;

  private:
    std::int64_t numerator_ = 0, denominator_ = 1;
    std::uint64_t written_ = 0;
    pc::Time handed_out_ = 0;
    std::uint64_t written_when_handed_out_ = 0;
};

}  // namespace web
