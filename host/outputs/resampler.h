// Turns the card's stereo frames, at whatever rate the card runs, into frames
// at one fixed rate for the sound device or a recording.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pc/sound.h"

struct soxr;

namespace host {

class Resampler : public pc::SoundSink {
  public:
    static constexpr std::int64_t default_output_rate_hz = 48'000;

    explicit Resampler(pc::SoundSink& output, std::int64_t output_rate_hz = default_output_rate_hz);

    // A change of the input rate ends the stream at the old rate (drained to
    // its last frame) and starts a new one, so no frame is lost or doubled.
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override;

    // Drains the frames still held in the filter; call at the end of the sound.
    void flush();

  private:
    struct SoxrDelete {
        void operator()(soxr* s) const;
    };

    void start(std::int64_t rate_numerator, std::int64_t rate_denominator);
    // Feeds frames through; a null `left_right` drains the filter.
    void process(const std::int16_t* left_right, std::size_t frames);

    pc::SoundSink& output_;
    std::int64_t output_rate_hz_;
    std::int64_t input_numerator_ = 0;
    std::int64_t input_denominator_ = 1;
    std::unique_ptr<soxr, SoxrDelete> soxr_;
    std::vector<std::int16_t> block_;  // output frames, interleaved
};

}  // namespace host
