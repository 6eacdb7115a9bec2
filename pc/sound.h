// Stereo samples as the GF1 produces them, at its own output rate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

class SoundSink {
  public:
    virtual ~SoundSink() = default;
    // `frames` interleaved left/right pairs at rate_numerator / rate_denominator Hz.
    virtual void samples(const std::int16_t* left_right, std::size_t frames,
                         std::int64_t rate_numerator, std::int64_t rate_denominator) = 0;
};

}  // namespace pc
