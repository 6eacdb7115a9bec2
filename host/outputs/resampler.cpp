#include "host/outputs/resampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace host {
namespace {

constexpr std::size_t block_frames = 4096;
constexpr double passband_fraction = 0.68;  // of the lower rate's Nyquist frequency
constexpr double stopband_db = 96;

// To the nearest 16-bit value (halves to even): adding and taking away 1.5 *
// 2^23 leaves a float of that size no fraction bits.
std::int16_t rounded(float value) {
    constexpr float no_fraction = 12582912.0f;
    const float clamped = std::min(std::max(value, -32768.0f), 32767.0f);
    return static_cast<std::int16_t>((clamped + no_fraction) - no_fraction);
}

}  // namespace

// Makes up to `most` output frames into `out`, as long as their taps start
// at or before `last_first_tap`; returns how many. A side's taps are summed
// in eight lanes, then across them: the lanes' halves, then their quarters,
// then the two. The lanes sit in AVX registers, in SSE ones or in plain
// ones, whatever the CPU (the loader picks the AVX2 build where it runs);
// every lane sees the same operations in the same order, so the output is
// the same on every machine. Eight frames at a time are summed across
// together, each of their sums in a lane of its own: the same additions,
// with fewer steps.
__attribute__((target_clones("avx2", "default"))) std::size_t Resampler::filter(
    std::size_t last_first_tap, std::int16_t* out, std::size_t most) {
    using Lanes = float __attribute__((vector_size(32)));
    using Half = float __attribute__((vector_size(16)));
    using Whole = std::int32_t __attribute__((vector_size(32)));
    const auto across = [](const Lanes& sum) {
        Half low, high;
        std::memcpy(&low, &sum, sizeof low);
        std::memcpy(&high, reinterpret_cast<const char*>(&sum) + sizeof low, sizeof high);
        const Half quarters = low + high;
        return (quarters[0] + quarters[2]) + (quarters[1] + quarters[3]);
    };
    // Sums of frames 0..7 to one lane each, in order: the halves of two
    // frames side by side, their quarters paired by unpacking, the two.
    const auto across_eight = [](const Lanes* sums, Lanes* result) __attribute__((always_inline)) {
        Lanes pairs[4];
        for (int k = 0; k < 4; ++k)
            pairs[k] =
                __builtin_shufflevector(sums[2 * k], sums[2 * k + 1], 0, 1, 2, 3, 8, 9, 10, 11) +
                __builtin_shufflevector(sums[2 * k], sums[2 * k + 1], 4, 5, 6, 7, 12, 13, 14, 15);
        // Per frame: q0 + q2 and q1 + q3.
        const Lanes first = __builtin_shufflevector(pairs[0], pairs[1], 0, 8, 1, 9, 4, 12, 5, 13) +
                            __builtin_shufflevector(pairs[0], pairs[1], 2, 10, 3, 11, 6, 14, 7, 15);
        const Lanes last = __builtin_shufflevector(pairs[2], pairs[3], 0, 8, 1, 9, 4, 12, 5, 13) +
                           __builtin_shufflevector(pairs[2], pairs[3], 2, 10, 3, 11, 6, 14, 7, 15);
        const Lanes sum = __builtin_shufflevector(first, last, 0, 1, 8, 9, 4, 5, 12, 13) +
                          __builtin_shufflevector(first, last, 2, 3, 10, 11, 6, 7, 14, 15);
        *result = __builtin_shufflevector(sum, sum, 0, 4, 1, 5, 2, 6, 3, 7);
    };
    // rounded(), lane by lane.
    const auto rounded_eight = [](Lanes value, Whole * result) __attribute__((always_inline)) {
        constexpr Lanes low = {-32768.0f, -32768.0f, -32768.0f, -32768.0f,
                               -32768.0f, -32768.0f, -32768.0f, -32768.0f};
        constexpr Lanes high = {32767.0f, 32767.0f, 32767.0f, 32767.0f,
                                32767.0f, 32767.0f, 32767.0f, 32767.0f};
        constexpr Lanes no_fraction = {12582912.0f, 12582912.0f, 12582912.0f, 12582912.0f,
                                       12582912.0f, 12582912.0f, 12582912.0f, 12582912.0f};
        value = value < low ? low : value;
        value = high < value ? high : value;
        *result = __builtin_convertvector((value + no_fraction) - no_fraction, Whole);
    };
    const std::size_t whole_step = static_cast<std::size_t>(input_per_cycle_ / phases_);
    const std::int64_t phase_step = input_per_cycle_ % phases_;
    const std::int64_t phases = phases_;
    const std::size_t taps = taps_;  // a multiple of 8
    const float* const left = left_.data();
    const float* const right = right_.data();
    const float* const coefficients = coefficients_.data();
    std::size_t first_tap = first_tap_;
    std::int64_t phase = phase_;
    // The filters made for the card's rates have 40 taps: a loop of known
    // length, unrolled.
    constexpr std::size_t usual_taps = 40;
    const auto sum_frame = [&](Lanes & left_sum, Lanes & right_sum) __attribute__((always_inline)) {
        const float* weights = coefficients + static_cast<std::size_t>(phase) * taps;
        Lanes left_lanes{}, right_lanes{};
        const auto add_taps = [&](std::size_t i) __attribute__((always_inline)) {
            Lanes w, l, r;
            std::memcpy(&w, weights + i, sizeof w);
            std::memcpy(&l, left + first_tap + i, sizeof l);
            std::memcpy(&r, right + first_tap + i, sizeof r);
            left_lanes += l * w;
            right_lanes += r * w;
        };
        if (taps == usual_taps)
            for (std::size_t i = 0; i < usual_taps; i += 8) add_taps(i);
        else
            for (std::size_t i = 0; i < taps; i += 8) add_taps(i);
        left_sum = left_lanes;
        right_sum = right_lanes;
        phase += phase_step;
        first_tap += whole_step;
        if (phase >= phases) {
            phase -= phases;
            ++first_tap;
        }
    };
    // The eighth frame of a group starts its taps at most this far on.
    const std::size_t group_reach = 8 * (whole_step + 1);
    std::size_t made = 0;
    while (made + 8 <= most && first_tap + group_reach <= last_first_tap) {
        Lanes left_sums[8], right_sums[8];
        for (int f = 0; f < 8; ++f) sum_frame(left_sums[f], right_sums[f]);
        Lanes left_across, right_across;
        across_eight(left_sums, &left_across);
        across_eight(right_sums, &right_across);
        Whole left_out, right_out;
        rounded_eight(left_across, &left_out);
        rounded_eight(right_across, &right_out);
        for (int f = 0; f < 8; ++f) {
            out[2 * (made + f)] = static_cast<std::int16_t>(left_out[f]);
            out[2 * (made + f) + 1] = static_cast<std::int16_t>(right_out[f]);
        }
        made += 8;
    }
    for (; made < most && first_tap <= last_first_tap; ++made) {
        Lanes left_sum, right_sum;
        sum_frame(left_sum, right_sum);
        out[2 * made] = rounded(across(left_sum));
        out[2 * made + 1] = rounded(across(right_sum));
    }
    first_tap_ = first_tap;
    phase_ = phase;
    return made;
}

namespace {

// The modified Bessel function of the first kind, order 0, by its series:
// the sum of ((x / 2)^k / k!)^2, until the terms stop counting (by k = 60
// for the window's arguments, which stay below 12).
double bessel_i0(double x) {
    static constexpr std::array<double, 61> inverse_squares = [] {
        std::array<double, 61> table{};
        for (std::size_t k = 1; k < table.size(); ++k) table[k] = 1.0 / static_cast<double>(k * k);
        return table;
    }();
    const double quarter_square = x * x / 4;
    double sum = 1, term = 1;
    for (std::size_t k = 1; k < inverse_squares.size() && term > 1e-17 * sum; ++k) {
        term *= quarter_square * inverse_squares[k];
        sum += term;
    }
    return sum;
}

}  // namespace

Resampler::Resampler(pc::SoundSink& output, std::int64_t output_rate_hz)
    : output_(output), output_rate_hz_(output_rate_hz), block_(2 * block_frames) {}

void Resampler::samples(const std::int16_t* left_right, std::size_t frames,
                        std::int64_t rate_numerator, std::int64_t rate_denominator) {
    if (frames == 0) return;
    if (!running_ || rate_numerator * input_denominator_ != input_numerator_ * rate_denominator) {
        flush();
        start(rate_numerator, rate_denominator);
    }
    const std::size_t held = left_.size();
    left_.resize(held + frames);
    right_.resize(held + frames);
    for (std::size_t i = 0; i < frames; ++i) {
        left_[held + i] = left_right[2 * i];
        right_[held + i] = left_right[2 * i + 1];
    }
    inputs_ += static_cast<std::int64_t>(frames);
    produce(false);
}

void Resampler::flush() {
    if (!running_) return;
    produce(true);
    running_ = false;
}

// The ratio in lowest terms, and the filter for it: the taps of phase p
// weigh the input frames around the time p / L past an input frame.
void Resampler::start(std::int64_t rate_numerator, std::int64_t rate_denominator) {
    input_numerator_ = rate_numerator;
    input_denominator_ = rate_denominator;
    const std::int64_t out = output_rate_hz_ * rate_denominator;
    const std::int64_t common = std::gcd(out, rate_numerator);
    phases_ = out / common;
    input_per_cycle_ = rate_numerator / common;

    // In cycles per input frame.
    const double stop =
        0.5 * std::min(1.0, static_cast<double>(phases_) / static_cast<double>(input_per_cycle_));
    const double pass = passband_fraction * stop;
    const double cutoff = (pass + stop) / 2;
    // Kaiser's estimate of the length for the attenuation over the
    // transition band, in whole groups of eight taps.
    const auto length =
        static_cast<std::size_t>(std::ceil((stopband_db - 7.95) / (14.36 * (stop - pass))));
    taps_ = (length + 7) / 8 * 8;
    // The windowed sinc at every L-th of an input frame from the centre:
    // tap i of phase p lies m = p + L (taps / 2 - 1 - i) of them away, and
    // the sinc and the window are even, so the half from the centre does.
    const auto half_taps = static_cast<std::int64_t>(taps_ / 2);
    const std::int64_t reach = phases_ * half_taps;
    const double beta = 0.1102 * (stopband_db - 8.7);
    const double window_peak = bessel_i0(beta);
    // sin(m step) / (pi m / L) is the sinc, scaled for the cutoff.
    const double step = 2 * M_PI * cutoff / static_cast<double>(phases_);
    const double step_sine = std::sin(step), step_cosine = std::cos(step);
    std::vector<double> curve(static_cast<std::size_t>(reach) + 1);
    double sine = 0, cosine = 1;
    for (std::int64_t m = 0; m <= reach; ++m) {
        const auto at = static_cast<double>(m);
        // The sine turned on by one step, taken afresh every 64 steps.
        if (m % 64 == 0) {
            sine = std::sin(step * at);
            cosine = std::cos(step * at);
        }
        const double sinc = m == 0 ? 2 * cutoff : sine / (M_PI * at / static_cast<double>(phases_));
        const double r = at / static_cast<double>(reach);
        const double window = bessel_i0(beta * std::sqrt(std::max(0.0, 1 - r * r))) / window_peak;
        curve[static_cast<std::size_t>(m)] = sinc * window;
        const double next_sine = sine * step_cosine + cosine * step_sine;
        cosine = cosine * step_cosine - sine * step_sine;
        sine = next_sine;
    }
    coefficients_.assign(static_cast<std::size_t>(phases_) * taps_, 0);
    std::vector<double> weights(taps_);
    for (std::int64_t p = 0; p < phases_; ++p) {
        double sum = 0;
        for (std::size_t i = 0; i < taps_; ++i) {
            const std::int64_t m = p + phases_ * (half_taps - 1 - static_cast<std::int64_t>(i));
            weights[i] = curve[static_cast<std::size_t>(m < 0 ? -m : m)];
            sum += weights[i];
        }
        float* phase = &coefficients_[static_cast<std::size_t>(p) * taps_];
        for (std::size_t i = 0; i < taps_; ++i)  // each phase passes a constant unchanged
            phase[i] = static_cast<float>(weights[i] / sum);
    }

    // Silence before the first frame, so that output frame 0 falls on it.
    left_.assign(taps_ / 2 - 1, 0);
    right_.assign(taps_ / 2 - 1, 0);
    first_tap_ = 0;
    phase_ = 0;
    inputs_ = outputs_ = 0;
    running_ = true;
}

void Resampler::produce(bool draining) {
    std::size_t most = std::numeric_limits<std::size_t>::max();
    if (draining) {  // silence past the last frame
        left_.insert(left_.end(), taps_, 0.0f);
        right_.insert(right_.end(), taps_, 0.0f);
        // The frames that lie before the last input frame's end.
        most = static_cast<std::size_t>(
            (inputs_ * phases_ + input_per_cycle_ - 1) / input_per_cycle_ - outputs_);
    }
    const std::size_t history_frames = left_.size();
    if (history_frames >= taps_) {
        for (;;) {
            const std::size_t made =
                filter(history_frames - taps_, block_.data(), std::min(most, block_frames));
            if (made == 0) break;
            outputs_ += static_cast<std::int64_t>(made);
            most -= made;
            output_.samples(block_.data(), made, output_rate_hz_, 1);
            if (made < block_frames) break;
        }
    }
    // What no later output frame reaches goes.
    const std::size_t gone = std::min(first_tap_, history_frames);
    left_.erase(left_.begin(), left_.begin() + static_cast<std::ptrdiff_t>(gone));
    right_.erase(right_.begin(), right_.begin() + static_cast<std::ptrdiff_t>(gone));
    first_tap_ -= gone;
}

}  // namespace host
