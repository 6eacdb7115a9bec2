// The sound device: 16-bit stereo through SDL2's audio queue.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "pc/sound.h"
#include "pc/time.h"

namespace host {

struct NoSoundDevice : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AudioOutput final : public pc::SoundSink {
  public:
    // Throws NoSoundDevice when SDL cannot open one.
    explicit AudioOutput(int wanted_rate_hz);
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput() override;

    int rate_hz() const { return rate_hz_; }
    // Frames at the device's rate go into its queue.
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override;
    // How long the sound already queued will play.
    pc::Time queued_ps() const;

  private:
    SDL_AudioDeviceID device_ = 0;
    int rate_hz_ = 0;
};

}  // namespace host
