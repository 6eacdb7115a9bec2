// The sound device: 16-bit stereo through SDL2's audio queue.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "pc/time.h"

namespace host {

struct NoSoundDevice : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AudioOutput {
public:
    // Throws NoSoundDevice when SDL cannot open one.
    explicit AudioOutput(int wanted_rate_hz);
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    int rate_hz() const { return rate_hz_; }
    void queue(const std::int16_t* left_right, std::size_t frames);
    // How long the sound already queued will play.
    pc::Time queued_ps() const;

private:
    SDL_AudioDeviceID device_ = 0;
    int rate_hz_ = 0;
};

}  // namespace host
