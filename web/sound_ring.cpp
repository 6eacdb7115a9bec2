#include "web/sound_ring.h"

#include "web/browser.h"

namespace web {
namespace {

// A picture sent to the page is drawn at its next animation frame: on a 60 Hz
// screen, half a refresh later on average.
constexpr pc::Time half_a_refresh_ps = 8'333'333'333;

}  // namespace

void SoundRing::samples(const std::int16_t* left_right, std::size_t frames,
                        std::int64_t rate_numerator, std::int64_t rate_denominator) {
    if (rate_numerator * denominator_ != numerator_ * rate_denominator) {
        // The ring holds one rate at a time.
        wait_for_queue(0);
        set_sound_rate(rate_numerator, rate_denominator);
        numerator_ = rate_numerator;
        denominator_ = rate_denominator;
    }
    wait_for_queue(sound_ring_frames() - frames);
    // Stopped with the ring full: nobody plays it now.
    if (stop_requested()) return;
    write_sound(left_right, frames);
    written_ += frames;
}

void SoundRing::wait_for_queue(std::size_t most_queued) {
    while (!stop_requested()) {
        const std::uint64_t played = sound_played();
        meanwhile_(played);
        if (written_ - played <= most_queued) return;
        wait_a_moment();
    }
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

std::optional<host::SoundDevice> SoundRing::device() const {
    const std::size_t pull = audio_pull_frames();
    if (pull == 0 || numerator_ == 0) return std::nullopt;
    constexpr pc::Time microsecond = 1'000'000;
    return host::SoundDevice{
        pc::periods_to_ps(static_cast<std::int64_t>(pull), numerator_, denominator_),
        audio_latency_us() * microsecond};
}

std::uint64_t SoundRing::heard_when_drawn(std::uint64_t played) const {
    const auto playing = device();
    const auto latency = static_cast<std::int64_t>(playing ? frames_in(playing->latency_ps) : 0);
    return static_cast<std::uint64_t>(host::heard(static_cast<std::int64_t>(played), latency)) +
           frames_in(half_a_refresh_ps);
}

}  // namespace web
