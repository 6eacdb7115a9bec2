/*
 * Narrows stereo by splitting each frame into middle and side, scaling the side and recombining
 * them; at 100 percent or more the input passes through uncopied.
 */
#include "host/sound_fanout.h"

namespace host {

void StereoSeparation::samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                               std::int64_t rate_denominator) {
    if (percent_ >= 100) {
        output_.samples(left_right, frames, rate_numerator, rate_denominator);
        return;
    }
    narrowed_.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const int left = left_right[2 * i], right = left_right[2 * i + 1];
        const int middle = (left + right) / 2;
        // Dividing by 200 halves the difference and applies the percentage: 1000 and 200 at 50
        // percent give middle 600 and side 200, so 800 and 400.
        const int side = (left - right) * percent_ / 200;
        narrowed_[2 * i] = static_cast<std::int16_t>(middle + side);
        narrowed_[2 * i + 1] = static_cast<std::int16_t>(middle - side);
    }
    output_.samples(narrowed_.data(), frames, rate_numerator, rate_denominator);
}

}  // namespace host
