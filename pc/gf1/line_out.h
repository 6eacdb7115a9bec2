// The card's line output. The DAC drives the output jack through a coupling
// capacitor, so the input it is plugged into gets the sound AC-coupled: a
// first-order high-pass with its corner at 1 / (2 pi R C), for the capacitor
// and the input's resistance. We take 4.7 uF into a 10 kOhm line input, a pair
// typical of line outputs (not measured on a card): 3.4 Hz. A voice that
// stands still on a byte therefore fades to silence instead of holding an
// offset, as a voice cut on a nonzero byte does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc::gf1 {

class LineOut {
  public:
    static constexpr double coupling_farads = 4.7e-6;
    static constexpr double input_ohms = 10e3;

    // Passes `frames` interleaved stereo frames of DAC output, at
    // rate_numerator / rate_denominator Hz, through the coupling into `line`.
    // Integer arithmetic throughout, so every build gives the same samples;
    // the capacitor's charge carries across a change of rate.
    void couple(const std::int16_t* dac, std::int16_t* line, std::size_t frames,
                std::int64_t rate_numerator, std::int64_t rate_denominator);
    // Nothing goes through: the capacitor discharges, as with the card off.
    void rest() { sides_ = {}; }

  private:
    struct Side {
        std::int32_t last_input = 0;
        std::int64_t output = 0;  // scaled by 2^output_bits
    };
    void set_rate(std::int64_t rate_numerator, std::int64_t rate_denominator);

    std::array<Side, 2> sides_{};
    std::int64_t rate_numerator_ = 0;
    std::int64_t rate_denominator_ = 0;
    std::int64_t pole_ = 0;  // RC / (RC + 1 / rate), scaled by 2^pole_bits
};

}  // namespace pc::gf1
