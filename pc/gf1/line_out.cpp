#include "pc/gf1/line_out.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pc/gf1/clip.h"

namespace pc::gf1 {
namespace {

constexpr int pole_bits = 30;
constexpr int output_bits = 14;
constexpr std::size_t chunk_frames = 256;

}  // namespace

// The RC section sampled at the frame rate: y[n] = a (y[n-1] + x[n] - x[n-1])
// with a = RC / (RC + T). Only basic operations of doubles go into a, so it
// is the same on every machine.
void LineOut::set_rate(std::int64_t rate_numerator, std::int64_t rate_denominator) {
    rate_numerator_ = rate_numerator;
    rate_denominator_ = rate_denominator;
    const double rc_seconds = coupling_farads * input_ohms;
    const double frame_seconds =
        static_cast<double>(rate_denominator) / static_cast<double>(rate_numerator);
    pole_ = std::llround(std::ldexp(rc_seconds / (rc_seconds + frame_seconds), pole_bits));
}

void LineOut::couple(const std::int16_t* dac, std::int16_t* line, std::size_t frames,
                     std::int64_t rate_numerator, std::int64_t rate_denominator) {
    if (rate_numerator != rate_numerator_ || rate_denominator != rate_denominator_)
        set_rate(rate_numerator, rate_denominator);
    constexpr std::int64_t half_pole = std::int64_t{1} << (pole_bits - 1);
    constexpr std::int64_t half_output = std::int64_t{1} << (output_bits - 1);
    const std::int64_t pole = pole_;
    // Both sides' state in locals, so that the two chains run side by side;
    // the levels go to 16 bits a chunk at a time.
    std::array<Side, 2> sides = sides_;
    std::array<std::int32_t, 2 * chunk_frames> levels;
    for (std::size_t done = 0; done < frames; done += chunk_frames) {
        const std::size_t count = 2 * std::min(chunk_frames, frames - done);
        const std::int16_t* const in = dac + 2 * done;
        for (std::size_t i = 0; i < count; i += 2) {
            for (std::size_t c = 0; c < 2; ++c) {
                Side& side = sides[c];
                const std::int32_t input = in[i + c];
                const std::int64_t step = std::int64_t{input - side.last_input} << output_bits;
                side.last_input = input;
                // Rounded to nearest, so that a decay settles on zero from either side.
                side.output = ((side.output + step) * pole + half_pole) >> pole_bits;
                levels[i + c] =
                    static_cast<std::int32_t>((side.output + half_output) >> output_bits);
            }
        }
        clip_to_16_bits(levels.data(), line + 2 * done, count);
    }
    sides_ = sides;
}

}  // namespace pc::gf1
