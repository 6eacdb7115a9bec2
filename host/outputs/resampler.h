// Turns the card's stereo frames, at whatever rate the card runs, into frames
// at one fixed rate for the sound device or a recording.
//
// A polyphase windowed-sinc filter at the exact ratio of the two rates: with
// the ratio L / M in lowest terms, output frame k lies k M / L input frames
// after the first, and each of the L phases has its own taps. The passband is
// flat to 68% of the lower rate's Nyquist frequency (15 kHz for the card's
// 44.1 kHz), the stopband starts at that Nyquist frequency and lies 96 dB
// down (a Kaiser window), so images of the input stay below hearing. Float
// arithmetic in a fixed order and no dither: the same input gives the same
// output, however it is cut into batches.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/sound.h"

namespace host {

class Resampler : public pc::SoundSink {
  public:
    static constexpr std::int64_t default_output_rate_hz = 48'000;

    explicit Resampler(pc::SoundSink& output, std::int64_t output_rate_hz = default_output_rate_hz);

    bool wants_samples() const override { return output_.wants_samples(); }

    // A change of the input rate ends the stream at the old rate (drained to
    // its last frame) and starts a new one, so no frame is lost or doubled.
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override;

    // Drains the frames still held in the filter; call at the end of the sound.
    void flush();

  private:
    void start(std::int64_t rate_numerator, std::int64_t rate_denominator);
    // Makes every output frame whose taps the history holds; when draining,
    // the ones up to the last input frame's time, on silence past it.
    void produce(bool draining);
    std::size_t filter(std::size_t last_first_tap, std::int16_t* out, std::size_t most);

    pc::SoundSink& output_;
    std::int64_t output_rate_hz_;
    std::int64_t input_numerator_ = 0;
    std::int64_t input_denominator_ = 1;
    bool running_ = false;

    std::int64_t phases_ = 1;           // L: output frames per M input frames
    std::int64_t input_per_cycle_ = 1;  // M
    std::size_t taps_ = 0;              // per phase
    std::vector<float> coefficients_;   // phase after phase

    // The input frames still needed, the oldest first, one side each.
    std::vector<float> left_;
    std::vector<float> right_;
    std::size_t first_tap_ = 0;  // the frame in left_ and right_ of the next output's first tap
    std::int64_t phase_ = 0;     // of the next output frame
    std::int64_t inputs_ = 0;    // input frames since the start
    std::int64_t outputs_ = 0;   // output frames since the start
    std::vector<std::int16_t> block_;  // output frames, interleaved
};

}  // namespace host
