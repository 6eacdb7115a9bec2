// Hands the sound to every sink that takes it, and narrows the card's stereo
// for listeners who want less separation.
#pragma once

#include <vector>

#include "pc/sound.h"

namespace host {

class SoundFanout final : public pc::SoundSink {
public:
    void add(pc::SoundSink* sink) { sinks_.push_back(sink); }
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override {
        for (pc::SoundSink* s : sinks_) s->samples(left_right, frames, rate_numerator, rate_denominator);
    }

private:
    std::vector<pc::SoundSink*> sinks_;
};

// Separation 100 passes the card's pan through; 0 gives mono.
class StereoSeparation final : public pc::SoundSink {
public:
    StereoSeparation(pc::SoundSink& output, int percent) : output_(output), percent_(percent) {}
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override;

private:
    pc::SoundSink& output_;
    int percent_;
    std::vector<std::int16_t> narrowed_;
};

}  // namespace host
