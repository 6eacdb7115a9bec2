/*
 * Builds and drives the chain that carries the card's sound from input() through the output stage
 * and the resampler to a WAV file or the speakers. Only one of the two ends exists, and the
 * methods branch on which. On the way to a file a sound thread stands in front of the stage.
 */
#include "host/modplay/listener.h"

#include <chrono>
#include <thread>

namespace host {
namespace {

// In picoseconds: 50 ms.
constexpr pc::Time most_queued_sound_ps = 50'000'000'000;  // what the speakers lag behind

}  // namespace

Listener::Listener(const ModplayOptions& options) {
    if (options.wav) {
        wav_.emplace(*options.wav);
    } else {
        speakers_ = std::make_unique<AudioOutput>(
            static_cast<int>(Resampler::default_output_rate_hz), 2 * most_queued_sound_ps);
    }
    // The chain is built from its end to its start, since each part is given the one it feeds.
    resampler_.emplace(wav_ ? static_cast<pc::SoundSink&>(*wav_) : *speakers_,
                       wav_ ? Resampler::default_output_rate_hz : speakers_->rate_hz());
    stage_.emplace(*resampler_, options.stereo_percent);
    if (wav_) to_file_.emplace(*stage_);
}

pc::SoundSink& Listener::input() {
    return to_file_ ? static_cast<pc::SoundSink&>(*to_file_) : *stage_;
}

void Listener::keep_pace(pc::Time now) {
    if (!speakers_) return;
    pacer_.wait_for(now);
    // Playback begins once 50 ms are queued, and before the wait below, which needs the queue to
    // shrink.
    if (speakers_->queued_ps() >= most_queued_sound_ps) speakers_->start();
    while (speakers_->queued_ps() > most_queued_sound_ps)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void Listener::flush() {
    // The resampler is used on the sound thread here, so the flush is handed to that thread
    // instead of being run from this one.
    if (to_file_)
        to_file_->then([this] { resampler_->flush(); });
    else
        resampler_->flush();
}

void Listener::finish() {
    // The thread still feeds the WAV, so it finishes first.
    if (to_file_) to_file_->finish();
    if (wav_) wav_->finish();
    // Let the speakers play out what is queued.
    if (speakers_) {
        speakers_->end_of_sound();
        // Sound shorter than 50 ms never reached the starting mark in keep_pace, so the speakers
        // may still have to be started here.
        speakers_->start();
    }
    while (speakers_ && speakers_->queued_ps() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace host
