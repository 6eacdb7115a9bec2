/*
 * Feeds SDL's audio device from a ring and keeps the playback clock from what the device takes.
 * The PC thread writes in samples(), SDL's thread reads in pull(), and both reach the clock under
 * clock_mutex_. Where the sound's place moves, the ring is moved first and the clock is then set
 * to match it.
 */
#include "host/window/audio_output.h"

#include <algorithm>
#include <string>
#include <thread>

namespace host {
namespace {

// About 21 ms at 48 kHz: the device's own buffer (PulseAudio's, through
// SDL) is about one pull, and SDL's thread must refill it in that time.
constexpr int frames_a_pull = 1024;

}  // namespace

AudioOutput::AudioOutput(int wanted_rate_hz, pc::Time most_queued_ps) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw NoSoundDevice(SDL_GetError());
    SDL_AudioSpec wanted{};
    wanted.freq = wanted_rate_hz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = frames_a_pull;
    wanted.callback = &AudioOutput::pull;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        // Copied before the subsystem is shut down, since later SDL calls may replace the error
        // text.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw NoSoundDevice(error);
    }
    // The device may grant another rate than asked, so the clock, the ring and later conversions
    // use the obtained one. At 48000 Hz, 100 ms of queue and pulls of 1024 frames give a ring of
    // 4800 + 4096 = 8896 frames.
    rate_hz_ = obtained.freq;
    pull_frames_ = obtained.samples;
    clock_.emplace(rate_hz_);
    // The device pulls nothing before start(), so the ring can come last.
    ring_.emplace(static_cast<std::size_t>(pc::ps_to_periods(most_queued_ps, rate_hz_)) +
                  4 * static_cast<std::size_t>(pull_frames_));
}

// Closing the device ends the callbacks, which use the ring and clock, before those members are
// destroyed.
AudioOutput::~AudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::samples(const std::int16_t* left_right, std::size_t frames, std::int64_t,
                          std::int64_t) {
    if (passing_) {
        ring_->pass_by(frames);
        const std::lock_guard lock(clock_mutex_);
        clock_->jump_to(ring_->read_count(), DeviceClock::Clock::now());
        return;
    }
    // The ring may take only part: if 600 of 1000 frames fit, the pointer moves on 1200 values and
    // 400 frames wait for the next try.
    for (;;) {
        const std::size_t n = ring_->write(left_right, frames);
        left_right += 2 * n;
        frames -= n;
        if (frames == 0) return;
        // A full ring that nobody empties would never make room.
        if (!started_) start();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void AudioOutput::start() {
    if (started_) return;
    started_ = true;
    SDL_PauseAudioDevice(device_, 0);
}

void AudioOutput::hold() {
    if (!started_) return;
    SDL_PauseAudioDevice(device_, 1);
    started_ = false;
}

void AudioOutput::skip_to(pc::Time t) {
    ring_->skip_to(static_cast<std::uint64_t>(pc::ps_to_periods(t, rate_hz_)));
    const std::lock_guard lock(clock_mutex_);
    clock_->jump_to(ring_->read_count(), DeviceClock::Clock::now());
}

void AudioOutput::end_passing(pc::Time t) {
    passing_ = false;
    // Sound that no other sink wanted was not made: the counts go on to `t`.
    const auto frame = static_cast<std::uint64_t>(pc::ps_to_periods(t, rate_hz_));
    // With 1000 frames written and `t` at frame 1500, 500 are passed by; the test also keeps the
    // unsigned difference from wrapping.
    if (ring_->written() < frame)
        ring_->pass_by(static_cast<std::size_t>(frame - ring_->written()));
    const std::lock_guard lock(clock_mutex_);
    clock_->jump_to(ring_->read_count(), DeviceClock::Clock::now());
}

void AudioOutput::rewind() {
    ring_->rewind();
    const std::lock_guard lock(clock_mutex_);
    clock_->jump_to(0, DeviceClock::Clock::now());
}

// A frame is two 16-bit samples, so 4096 bytes are 1024 frames.
void AudioOutput::pull(void* self, Uint8* stream, int bytes) {
    static_cast<AudioOutput*>(self)->pull(reinterpret_cast<std::int16_t*>(stream),
                                          static_cast<std::size_t>(bytes) / 4);
}

void AudioOutput::pull(std::int16_t* left_right, std::size_t frames) {
    const std::size_t got = ring_->read(left_right, frames);
    // SDL plays the whole buffer, so the part the ring could not fill is zeroed: 1000 of 1024
    // frames leaves 24 silent ones.
    std::fill(left_right + 2 * got, left_right + 2 * frames, std::int16_t{0});
    if (got < frames && !ended_) {
        ++underrun_count_;
        frames_lost_ += frames - got;
    }
    const std::lock_guard lock(clock_mutex_);
    clock_->pulled(got, DeviceClock::Clock::now());
}

pc::Time AudioOutput::now_ps() const {
    const std::lock_guard lock(clock_mutex_);
    return clock_->now_ps(DeviceClock::Clock::now());
}

pc::Time AudioOutput::queued_ps() const {
    return pc::periods_to_ps(static_cast<std::int64_t>(ring_->queued()), rate_hz_);
}

pc::Time AudioOutput::written_ps() const {
    return pc::periods_to_ps(static_cast<std::int64_t>(ring_->written()), rate_hz_);
}

AudioOutput::Underruns AudioOutput::underruns() const {
    return {underrun_count_.load(),
            pc::periods_to_ps(static_cast<std::int64_t>(frames_lost_.load()), rate_hz_)};
}

}  // namespace host
