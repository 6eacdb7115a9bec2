// Stereo samples as the GF1 produces them, at its own output rate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

class SoundSink {
  public:
    virtual ~SoundSink() = default;
    // Whether the sink wants samples now; a question without side effects.
    // While no sink wants them the card computes none: its voices move on
    // silently and its line out rests (it starts from rest, as at power-on,
    // when samples are wanted again).
    virtual bool wants_samples() const { return true; }
    // `frames` interleaved left/right pairs at rate_numerator / rate_denominator Hz.
    virtual void samples(const std::int16_t* left_right, std::size_t frames,
                         std::int64_t rate_numerator, std::int64_t rate_denominator) = 0;
};

}  // namespace pc
