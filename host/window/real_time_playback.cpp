#include "host/window/real_time_playback.h"

#include <algorithm>
#include <thread>

namespace host {
namespace {

// The longest the playback looks away from the window's keys.
constexpr pc::Time longest_wait_ps = 4'000'000'000;  // 4 ms
constexpr pc::Time shortest_wait_ps = 250'000'000;   // 0.25 ms

}  // namespace

void sleep_for(std::chrono::nanoseconds wait) {
    std::this_thread::sleep_for(wait);
}

RealTimePlayback::RealTimePlayback(const PlaybackClock& clock, AudioOutput* audio, Pacing pacing,
                                   std::function<void(const pc::Frame&)> show,
                                   std::function<void()> look_after_host, Sleep sleep)
    : clock_(clock),
      audio_(audio),
      pacing_(std::move(pacing)),
      show_(std::move(show)),
      look_after_host_(std::move(look_after_host)),
      sleep_(std::move(sleep)) {}

void RealTimePlayback::keep_pace(pc::Time now) {
    const pc::Time lead = pacing_.lead_ps(program_waited_);
    program_waited_ = false;
    show_due(heard_ps());
    look_after_host_();
    while (ahead(now) > lead) {
        // The buffer is full: the device may start on it.
        if (audio_) audio_->start();
        wait_towards(now - lead);
        show_due(heard_ps());
        look_after_host_();
    }
}

pc::Time RealTimePlayback::ahead(pc::Time now) const {
    // With sound, what counts is what the device has yet to play: the
    // resampler holds back a little of what the PC has made.
    return audio_ ? audio_->written_ps() - clock_.now_ps() : now - clock_.now_ps();
}

pc::Time RealTimePlayback::heard_ps() const {
    return heard(clock_.now_ps(), pacing_.device ? pacing_.device->latency_ps : 0);
}

void RealTimePlayback::finish(pc::Time end) {
    if (audio_) {
        audio_->end_of_sound();
        audio_->start();
        // The clock goes no further than the sound.
        end = std::min(end, audio_->written_ps());
    }
    while (clock_.now_ps() < end) {
        wait_towards(end);
        show_due(heard_ps());
        look_after_host_();
    }
    // The device has taken the last of the sound, which is heard its latency
    // later: the pictures of that stretch by the wall clock.
    const pc::Time latency = clock_.now_ps() - heard_ps();
    for (pc::Time waited = 0; waited < latency;) {
        const pc::Time step = std::min(longest_wait_ps, latency - waited);
        sleep_(std::chrono::nanoseconds(step / 1000));
        waited += step;
        show_due(end - latency + waited);
        look_after_host_();
    }
}

void RealTimePlayback::show_due(pc::Time moment) {
    if (auto due = queue_.take_due(moment)) {
        show_(*due);
        on_screen_ = std::move(due);
    }
}

bool RealTimePlayback::show_queued(const std::function<bool(const pc::Frame&)>& wanted) {
    std::optional<pc::Frame> frame = queue_.take_first(wanted);
    if (!frame) return false;
    show_now(*frame);
    return true;
}

void RealTimePlayback::show_now(const pc::Frame& frame) {
    show_(frame);
    on_screen_ = frame;
}

void RealTimePlayback::wait_towards(pc::Time until) {
    // The next frame is due when the clock is past its moment by the latency.
    const pc::Time next_due = queue_.next_due() == pc::never
                                  ? pc::never
                                  : queue_.next_due() + (clock_.now_ps() - heard_ps());
    const pc::Time wait =
        std::clamp(std::min(until, next_due) - clock_.now_ps(), shortest_wait_ps, longest_wait_ps);
    sleep_(std::chrono::nanoseconds(wait / 1000));
}

PlaybackTrouble RealTimePlayback::trouble() const {
    PlaybackTrouble trouble;
    if (audio_) {
        const AudioOutput::Underruns underruns = audio_->underruns();
        trouble.underruns = underruns.count;
        trouble.sound_lost_ps = underruns.lost_ps;
    }
    trouble.frames_dropped = queue_.dropped();
    trouble.frames_late = queue_.late();
    return trouble;
}

}  // namespace host
