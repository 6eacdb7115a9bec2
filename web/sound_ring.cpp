/*
 * Forwards sound to the page while counting sample frames, and places virtual times in that count
 * from the last handed_out_to() mark.
 */
#include "web/sound_ring.h"

#include "web/browser.h"

namespace web {

void SoundRing::samples(const std::int16_t* left_right, std::size_t frames,
                        std::int64_t rate_numerator, std::int64_t rate_denominator) {
    // Cross-multiplying compares rates without rounding: 44100/1 equals 88200/2. The initial 0/1
    // differs from any nonzero rate, so the first write sets one.
    if (rate_numerator * denominator_ != numerator_ * rate_denominator) {
        set_sound_rate(rate_numerator, rate_denominator);
        numerator_ = rate_numerator;
        denominator_ = rate_denominator;
    }
    write_sound(left_right, frames);
    written_ += frames;
}

void SoundRing::handed_out_to(pc::Time now) {
    handed_out_ = now;
    written_when_handed_out_ = written_;
}

std::uint64_t SoundRing::sample_frame_at(pc::Time time) const {
    // With 44100 frames written at the mark and a 44100 Hz rate, a time 10 ms later gives 44541.
    return written_when_handed_out_ + frames_in(time > handed_out_ ? time - handed_out_ : 0);
}

std::size_t SoundRing::frames_in(pc::Time span) const {
    return numerator_ == 0
               ? 0
               : static_cast<std::size_t>(pc::ps_to_periods(span, numerator_, denominator_));
}

}  // namespace web
