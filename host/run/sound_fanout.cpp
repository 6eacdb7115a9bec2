#include "host/run/sound_fanout.h"

#include <algorithm>

namespace host {

namespace {

std::int16_t saturated(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

}  // namespace

void OutputStage::samples(const std::int16_t* left_right, std::size_t frames,
                          std::int64_t rate_numerator, std::int64_t rate_denominator) {
    staged_.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const int left = left_right[2 * i], right = left_right[2 * i + 1];
        const int middle = left + right;                   // twice the mid signal
        const int side = (left - right) * percent_ / 100;  // twice the side signal, narrowed
        staged_[2 * i] = saturated((middle + side) * gain_numerator / (2 * gain_denominator));
        staged_[2 * i + 1] = saturated((middle - side) * gain_numerator / (2 * gain_denominator));
    }
    output_.samples(staged_.data(), frames, rate_numerator, rate_denominator);
}

}  // namespace host
