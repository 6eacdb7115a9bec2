/*
 * Cuts a run's sound and pictures down to the clip that a shared range describes. Sound waits in a
 * buffer until the range is known that far; then the part inside goes on and the rest is dropped.
 * Each retrace updates the range first, then has the held sound decided by it, and only then goes
 * on to the outputs.
 */
#include "host/run/clip_sinks.h"

#include <algorithm>

namespace host {
namespace {

// The first sample at or after `time` at this rate.
std::int64_t first_sample_from(pc::Time time, std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t n = pc::ps_to_periods(time, numerator, denominator);
    // At 48 kHz a time of 30 us lies 1.44 periods in: sample 1 is at 20.8 us, too early, so the
    // result is 2.
    return pc::periods_to_ps(n, numerator, denominator) < time ? n + 1 : n;
}

}  // namespace

void ClipSound::samples(const std::int16_t* left_right, std::size_t frames,
                        std::int64_t rate_numerator, std::int64_t rate_denominator) {
    rate_numerator_ = rate_numerator;
    rate_denominator_ = rate_denominator;
    held_.insert(held_.end(), left_right, left_right + 2 * frames);
    release();
}

void ClipSound::pass_until(pc::Time known) {
    const auto sample = [&](pc::Time t) {
        return first_sample_from(t, rate_numerator_, rate_denominator_);
    };
    const std::int64_t held_end = first_held_ + static_cast<std::int64_t>(held_.size() / 2);
    // The INT64_MAX from finish() stands for all that is held and is not converted as a time.
    const std::int64_t decided = known == INT64_MAX ? held_end : std::min(held_end, sample(known));
    if (decided <= first_held_) return;
    if (const auto start = range_.start()) {
        const std::int64_t from = std::max(first_held_, sample(*start));
        const std::int64_t to = range_.end() ? std::min(decided, sample(*range_.end())) : decided;
        if (from < to)
            output_.samples(held_.data() + 2 * (from - first_held_),
                            static_cast<std::size_t>(to - from), rate_numerator_,
                            rate_denominator_);
    }
    // Decided pairs go even when none was passed on, so sound from before the clip does not pile
    // up.
    held_.erase(held_.begin(), held_.begin() + 2 * (decided - first_held_));
    first_held_ = decided;
}

void ClipFrames::retrace(std::uint64_t number, pc::Time time) {
    range_.retrace(number, time, run_part_at(read_show_place(*machine_)));
    sound_.release();
    if (range_.holds_latest()) output_.retrace(number, time - *range_.start());
}

void ClipFrames::frame(const pc::Frame& frame) {
    // Needs a start to be set, so a frame may come only after wants_frame() has said yes.
    const pc::Time start = *range_.start();
    if (start == 0) return output_.frame(frame);
    pc::Frame from_the_start = frame;
    from_the_start.time -= start;
    output_.frame(from_the_start);
}

}  // namespace host
