// Resampling the card's output to 48 kHz, across changes of the card's rate.
#include "host/outputs/resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/support/printed_name.h"

namespace {

class Collect : public pc::SoundSink {
  public:
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t numerator,
                 std::int64_t denominator) override {
        EXPECT_EQ(numerator, 48'000 * denominator);
        left_right_.insert(left_right_.end(), left_right, left_right + 2 * frames);
    }
    std::size_t frames() const { return left_right_.size() / 2; }
    std::int16_t left(std::size_t i) const { return left_right_[2 * i]; }
    std::int16_t right(std::size_t i) const { return left_right_[2 * i + 1]; }
    const std::vector<std::int16_t>& all() const { return left_right_; }

  private:
    std::vector<std::int16_t> left_right_;
};

// A tone that carries on across batches and rates: left a sine, right its
// negative, at `tone_hz`.
class Tone {
  public:
    explicit Tone(double tone_hz) : tone_hz_(tone_hz) {}
    std::vector<std::int16_t> next(std::size_t frames, double rate_hz) {
        std::vector<std::int16_t> out;
        for (std::size_t i = 0; i < frames; ++i) {
            const auto v = static_cast<std::int16_t>(std::lround(10'000 * std::sin(phase_)));
            out.push_back(v);
            out.push_back(static_cast<std::int16_t>(-v));
            phase_ += 2 * std::numbers::pi * tone_hz_ / rate_hz;
        }
        return out;
    }

  private:
    double tone_hz_;
    double phase_ = 0;
};

// Rising zero crossings of the left channel per second in [from, to).
double tone_hz(const Collect& c, std::size_t from, std::size_t to) {
    std::size_t count = 0, first = 0, last = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (c.left(i - 1) < 0 && c.left(i) >= 0) {
            if (count++ == 0) first = i;
            last = i;
        }
    return static_cast<double>(count - 1) * 48'000.0 / static_cast<double>(last - first);
}

void feed(host::Resampler& r, Tone& tone, std::size_t frames, std::int64_t numerator,
          std::int64_t denominator, std::size_t batch) {
    const double rate = static_cast<double>(numerator) / static_cast<double>(denominator);
    for (std::size_t done = 0; done < frames; done += batch) {
        const std::size_t n = std::min(batch, frames - done);
        const auto samples = tone.next(n, rate);
        r.samples(samples.data(), n, numerator, denominator);
    }
}

TEST(Resampler, CardRateToneComesOutAt48kHzWithItsPitchAndLevel) {
    Collect out;
    host::Resampler resampler(out);
    Tone tone(1000);
    feed(resampler, tone, 30'870, 617'400, 20, 37);
    resampler.flush();
    EXPECT_NEAR(static_cast<double>(out.frames()), 48'000, 2);
    EXPECT_NEAR(tone_hz(out, 1000, 47'000), 1000, 0.5);
    std::int16_t peak = 0;
    for (std::size_t i = 1000; i < 47'000; ++i) {
        peak = std::max(peak, out.left(i));
        ASSERT_NEAR(out.right(i), -out.left(i), 1) << i;
    }
    EXPECT_NEAR(peak, 10'000, 100);
}

TEST(Resampler, RateChangeKeepsEveryFrameOfBothStretches) {
    Collect out;
    host::Resampler resampler(out);
    Tone tone(1000);
    feed(resampler, tone, 15'435, 617'400, 20, 500);  // half a second at 30,870 Hz
    resampler.samples(nullptr, 0, 617'400, 14);       // an empty batch changes nothing
    feed(resampler, tone, 22'050, 617'400, 14, 500);  // half a second at 44,100 Hz
    feed(resampler, tone, 9'646, 617'400, 32, 500);   // about half a second at 19,293.75 Hz
    resampler.flush();
    EXPECT_NEAR(static_cast<double>(out.frames()), 48'000 + 24'000, 4);
    EXPECT_NEAR(tone_hz(out, 1000, 23'000), 1000, 0.5);
    EXPECT_NEAR(tone_hz(out, 25'000, 47'000), 1000, 0.5);
    EXPECT_NEAR(tone_hz(out, 49'000, 71'000), 1000, 0.5);
}

// The level of `hz` in the left channel over one second from frame 6000 on
// (a Hann-windowed Goertzel filter), in dB against the tone's amplitude.
double level_db(const Collect& c, double hz, double amplitude) {
    constexpr std::size_t from = 6000, n = 48'000;
    const double w = 2 * std::numbers::pi * hz / 48'000;
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
        const double s = hann * c.left(from + i) + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double magnitude = std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2);
    return 20 * std::log10(magnitude / (amplitude * n / 4));
}

// From 44.1 kHz (14 voices): the tone at its level, its image where 48 kHz
// folds 44.1 kHz minus the tone.
struct QualityCase {
    double tone_hz;
    double image_hz;
};

void PrintTo(const QualityCase& quality_case, std::ostream* out) {
    *out << quality_case.tone_hz << " Hz";
}

class ResamplerQuality : public testing::TestWithParam<QualityCase> {};

TEST_P(ResamplerQuality, KeepsTheToneAndDropsItsImage) {
    Collect out;
    host::Resampler resampler(out);
    Tone tone(GetParam().tone_hz);
    feed(resampler, tone, 66'150, 617'400, 14, 512);  // 1.5 seconds
    resampler.flush();
    EXPECT_NEAR(level_db(out, GetParam().tone_hz, 10'000), 0, 0.01);
    EXPECT_LT(level_db(out, GetParam().image_hz, 10'000), -90);
}

INSTANTIATE_TEST_SUITE_P(Tones, ResamplerQuality,
                         testing::Values(QualityCase{1000, 4900}, QualityCase{10'000, 13'900},
                                         QualityCase{15'000, 18'900}),
                         test_support::printed_name);

// Above the passband the tone fades, and so does its image in the audible band.
TEST(Resampler, ImagesOfTonesNearTheTopStayBelowHearing) {
    for (const double hz : {19'000.0, 21'000.0}) {
        SCOPED_TRACE(hz);
        Collect out;
        host::Resampler resampler(out);
        Tone tone(hz);
        feed(resampler, tone, 66'150, 617'400, 14, 512);
        resampler.flush();
        const double image = 44'100 - hz;  // 25.1 kHz folds to 22.9, 23.1 kHz stays
        EXPECT_LT(level_db(out, image > 24'000 ? 48'000 - image : image, 10'000), -90);
    }
}

TEST(Resampler, SameInputGivesSameOutputWhateverTheBatches) {
    Collect a, b;
    host::Resampler ra(a), rb(b);
    Tone ta(440), tb(440);
    feed(ra, ta, 20'000, 617'400, 20, 1);
    feed(rb, tb, 20'000, 617'400, 20, 4096);
    ra.flush();
    rb.flush();
    EXPECT_EQ(a.all(), b.all());
}

}  // namespace
