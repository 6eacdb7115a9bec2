// The listener's sound, at the card's own rate, into the audio worklet's ring
// (browser.h), and the sample frame that each moment of virtual time falls on:
// what a picture waits for before it is shown. While it waits for the page
// to play what is queued, it hands the count played to whoever shows the
// pictures that come due.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "host/run/pacing.h"
#include "pc/sound.h"
#include "pc/time.h"

namespace web {

class SoundRing final : public pc::SoundSink {
  public:
    using Meanwhile = std::function<void(std::uint64_t played)>;
    explicit SoundRing(Meanwhile meanwhile) : meanwhile_(std::move(meanwhile)) {}

    // Waits for room in the ring, and at a new rate for the sound at the old
    // one to play out.
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override;

    // Waits until no more than `most_queued` sample frames wait to be played,
    // or the user stops the run.
    void wait_for_queue(std::size_t most_queued);

    // The PC has handed out its sound up to virtual time `now`.
    void handed_out_to(pc::Time now);
    // The sample frame, counted from the start of the run, that plays at
    // virtual time `time` (at or after the last handed_out_to).
    std::uint64_t sample_frame_at(pc::Time time) const;
    // Sample frames in a span of virtual time, at the rate now.
    std::size_t frames_in(pc::Time span) const;
    // The page's audio as the pacing sees it; none while the wall clock plays.
    std::optional<host::SoundDevice> device() const;
    // The sample frame heard when a picture sent now is drawn, once the page
    // has played up to `played`: less the audio's latency (host::heard), and
    // on by the wait for the page's next animation frame.
    std::uint64_t heard_when_drawn(std::uint64_t played) const;

  private:
    Meanwhile meanwhile_;
    std::int64_t numerator_ = 0, denominator_ = 1;
    std::uint64_t written_ = 0;
    pc::Time handed_out_ = 0;
    std::uint64_t written_when_handed_out_ = 0;
};

}  // namespace web
