#include "host/window/audio_output.h"

#include <string>

namespace host {

AudioOutput::AudioOutput(int wanted_rate_hz) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw NoSoundDevice(SDL_GetError());
    SDL_AudioSpec wanted{};
    wanted.freq = wanted_rate_hz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 512;  // about 11 ms a buffer at 48 kHz
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw NoSoundDevice(error);
    }
    rate_hz_ = obtained.freq;
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::samples(const std::int16_t* left_right, std::size_t frames, std::int64_t,
                          std::int64_t) {
    SDL_QueueAudio(device_, left_right, static_cast<Uint32>(frames * 4));
}

pc::Time AudioOutput::queued_ps() const {
    return pc::periods_to_ps(SDL_GetQueuedAudioSize(device_) / 4, rate_hz_);
}

}  // namespace host
