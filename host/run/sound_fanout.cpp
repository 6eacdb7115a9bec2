#include "host/run/sound_fanout.h"

#include <algorithm>

namespace host {

namespace {

std::int16_t saturated(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// The gain on twice the signal. Both divisions here are by constants (a
// power of two and, below, 100), which compile to shifts and multiplies.
int gained(int twice) {
    return twice * OutputStage::gain_numerator / (2 * OutputStage::gain_denominator);
}

// A loop the compiler turns into vector instructions, wider where the CPU
// has AVX2 (the loader picks that build where it runs).
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void pass_gained(const std::int16_t* __restrict in, std::int16_t* __restrict out,
                 std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = saturated(gained(2 * in[i]));
}

}  // namespace

void OutputStage::samples(const std::int16_t* left_right, std::size_t frames,
                          std::int64_t rate_numerator, std::int64_t rate_denominator) {
    staged_.resize(frames * 2);
    std::int16_t* out = staged_.data();
    if (percent_ == as_the_card_pans) {  // each side on its own
        pass_gained(left_right, out, 2 * frames);
    } else {
        for (std::size_t i = 0; i < frames; ++i) {
            const int left = left_right[2 * i], right = left_right[2 * i + 1];
            const int middle = left + right;                   // twice the mid signal
            const int side = (left - right) * percent_ / 100;  // twice the side signal, narrowed
            out[2 * i] = saturated(gained(middle + side));
            out[2 * i + 1] = saturated(gained(middle - side));
        }
    }
    output_.samples(out, frames, rate_numerator, rate_denominator);
}

}  // namespace host
