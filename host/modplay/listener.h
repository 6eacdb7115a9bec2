// Where the sound of every module goes: a WAV file (or standard output), or
// else the speakers in real time, through the output stage and the
// resampler. Into a file, all but the card run on a thread of their own.
#pragma once

#include <memory>
#include <optional>

#include "host/modplay/modplay_options.h"
#include "host/outputs/resampler.h"
#include "host/outputs/sound_thread.h"
#include "host/outputs/wav_writer.h"
#include "host/run/pacer.h"
#include "host/run/sound_fanout.h"
#include "host/window/audio_output.h"
#include "pc/sound.h"
#include "pc/time.h"

namespace host {

class Listener {
  public:
    // Throws NoSoundDevice when the speakers are wanted and none open.
    explicit Listener(const ModplayOptions& options);

    // What the card's sound goes to.
    pc::SoundSink& input();
    // Whether the sound is heard as it is made, the run held to it.
    bool real_time() const { return speakers_ != nullptr; }
    // A module's run begins, on a PC with a clock of its own.
    void begin_module() { pacer_ = Pacer{}; }
    // At every service point of the run: holds the PC to the speakers, no
    // further ahead than the sound they have queued.
    void keep_pace(pc::Time now);
    // The end of one module's sound.
    void flush();
    // The end of all sound: the file is complete, the speakers have played
    // out what they had.
    void finish();

  private:
    std::optional<WavWriter> wav_;
    std::unique_ptr<AudioOutput> speakers_;
    std::optional<Resampler> resampler_;
    std::optional<OutputStage> stage_;
    std::optional<SoundThread> to_file_;
    Pacer pacer_;
};

}  // namespace host
