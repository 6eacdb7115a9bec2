// Hands the sound to every sink that takes it, and the stage between the
// card and the listener.
#pragma once

#include <vector>

#include "pc/sound.h"

namespace host {

class SoundFanout final : public pc::SoundSink {
  public:
    void add(pc::SoundSink* sink) { sinks_.push_back(sink); }
    bool wants_samples() const override {
        for (const pc::SoundSink* s : sinks_)
            if (s->wants_samples()) return true;
        return false;
    }
    void remove(const pc::SoundSink* sink) { std::erase(sinks_, sink); }
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override {
        for (pc::SoundSink* s : sinks_)
            if (s->wants_samples())
                s->samples(left_right, frames, rate_numerator, rate_denominator);
    }

  private:
    std::vector<pc::SoundSink*> sinks_;
};

// What the card's line out goes through on its way to the listener: the
// stereo separation (100 passes the card's pan through, 0 gives mono) and a
// fixed gain. The card mixes with room for all its voices at full volume, so
// music comes out about 16 dB below what a player of today gives; 6.5 times
// the level brings the intro's song to openmpt123's loudness, and a module
// that goes past the rails saturates there.
class OutputStage final : public pc::SoundSink {
  public:
    static constexpr int gain_numerator = 13;
    static constexpr int gain_denominator = 2;
    static constexpr int as_the_card_pans = 100;  // separation percent

    OutputStage(pc::SoundSink& output, int separation_percent)
        : output_(output), percent_(separation_percent) {}
    bool wants_samples() const override { return output_.wants_samples(); }
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override;

  private:
    pc::SoundSink& output_;
    int percent_;
    std::vector<std::int16_t> staged_;
};

}  // namespace host
