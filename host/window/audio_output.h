// The sound device: 16-bit stereo that SDL's audio thread pulls from a ring
// the PC thread fills. The frames the device has taken are the playback
// clock (smoothed: DeviceClock); while the ring runs dry the device plays
// silence, the clock stands still and the gap is counted.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "host/window/device_clock.h"
#include "host/window/playback_clock.h"
#include "host/window/sound_ring.h"
#include "pc/sound.h"
#include "pc/time.h"

namespace host {

struct NoSoundDevice : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AudioOutput final : public pc::SoundSink, public PlaybackClock {
  public:
    // Throws NoSoundDevice when SDL cannot open one. The ring holds up to
    // `most_queued_ps` of sound.
    AudioOutput(int wanted_rate_hz, pc::Time most_queued_ps);
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput() override;

    int rate_hz() const { return rate_hz_; }
    // The sound the device takes at each pull.
    pc::Time pull_ps() const { return pc::periods_to_ps(pull_frames_, rate_hz_); }
    // From a pull to its sound being heard: the device's buffer before it,
    // and the sound server's, which SDL asks to be one pull too (PulseAudio's
    // target length).
    pc::Time latency_ps() const { return 2 * pull_ps(); }
    // Frames at the device's rate go into the ring; while it is full this
    // waits for the device to make room.
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override;

    // The device plays from the ring from now on; before, it is silent and
    // its clock stands at 0.
    void start();
    bool started() const { return started_; }
    // No more sound comes: the silence after the last frame is no gap.
    void end_of_sound() { ended_ = true; }

    // The device stops taking sound until start() (the playback is held).
    void hold();
    // While held: what is queued up to virtual time `t` will not be heard,
    // nor what comes while passing (a held playback moves on); the clock
    // goes to where the sound goes on. While passing the card need compute
    // no sound for the device, and when passing ends at virtual time `t`
    // the ring goes on from there.
    void skip_to(pc::Time t);
    void start_passing() { passing_ = true; }
    void end_passing(pc::Time t);
    bool wants_samples() const override { return !passing_; }
    // While held: the sound starts again from virtual time 0 (a run started
    // again), nothing queued is heard.
    void rewind();

    // The virtual time of the sound being played now.
    pc::Time now_ps() const override;
    // How long the sound in the ring will play, and all that was written.
    pc::Time queued_ps() const;
    pc::Time written_ps() const;

    struct Underruns {
        std::uint64_t count = 0;
        pc::Time lost_ps = 0;
    };
    Underruns underruns() const;

  private:
    static void pull(void* self, Uint8* stream, int bytes);
    void pull(std::int16_t* left_right, std::size_t frames);

    SDL_AudioDeviceID device_ = 0;
    int rate_hz_ = 0;
    int pull_frames_ = 0;
    std::optional<SoundRing> ring_;
    bool started_ = false;
    bool passing_ = false;
    std::atomic<bool> ended_ = false;
    std::atomic<std::uint64_t> underrun_count_ = 0;
    std::atomic<std::uint64_t> frames_lost_ = 0;

    // Moved on by the audio thread's pulls, read by the PC thread.
    mutable std::mutex clock_mutex_;
    mutable std::optional<DeviceClock> clock_;
};

}  // namespace host
