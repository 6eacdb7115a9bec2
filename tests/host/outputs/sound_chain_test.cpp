// The card's sound through the resampler into a WAV file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "host/outputs/resampler.h"
#include "host/outputs/wav_writer.h"
#include "tests/pc/gf1_rig.h"

namespace {

using test_gf1::Gf1Rig;
namespace chip = test_gf1::chip;

TEST(SoundChain, CardToneLandsInTheWavFileAt48kHzWithItsPitch) {
    test_support::TempFolder out;
    const auto path = out.path() / "tone.wav";
    Gf1Rig rig;
    {
        // The scope ends before the file is read. The writer is declared first because the
        // resampler feeds it and must be destroyed before it.
        host::WavWriter wav(path);
        host::Resampler resampler(wav);
        rig.pc().gf1()->set_sound_sink(&resampler);
        rig.start_card(20);
        std::vector<std::int8_t> sine;
        // One sine period is 32 samples. The 33rd repeats the first, so the loop's end meets its
        // start without a step.
        for (int i = 0; i <= 32; ++i)
            sine.push_back(
                static_cast<std::int8_t>(std::lround(100 * std::sin(i * std::numbers::pi / 16))));
        rig.poke(0, sine);
        rig.play(0, {.start = 0,
                     .loop_start = 0,
                     .end = 32,
                     .frequency = 276,
                     .control = chip::voice_bit::loop_enable,
                     .pan = 7});
        rig.run_for(pc::picoseconds_per_second);
        // The order matters: the flush passes on what the resampler still holds, the sink is
        // detached because the rig outlives it, and only then is the file finished.
        resampler.flush();
        rig.pc().gf1()->set_sound_sink(nullptr);
        wav.finish();
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 44u);
    const std::size_t frames = (bytes.size() - 44) / 4;
    // The card runs from power-on, so the file covers the set-up too.
    const double seconds = static_cast<double>(rig.pc().now()) / pc::picoseconds_per_second;
    EXPECT_NEAR(static_cast<double>(frames), 48'000 * seconds, 3);
    // Joins two little-endian bytes. The unsigned casts keep a low byte of 128 or more from
    // spreading its sign into the high byte.
    auto left = [&](std::size_t i) {
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 4 * i]) |
                                         static_cast<std::uint8_t>(bytes[45 + 4 * i]) << 8);
    };
    std::size_t crossings = 0, first = 0, last = 0;
    for (std::size_t i = 2000; i < frames - 2000; ++i)
        if (left(i - 1) < 0 && left(i) >= 0) {
            if (crossings++ == 0) first = i;
            last = i;
        }
    // Eleven crossings enclose ten periods, hence the minus one. The 2000 frames skipped at each
    // end keep edge effects out.
    const double hz =
        static_cast<double>(crossings - 1) * 48'000 / static_cast<double>(last - first);
    // A tolerance of 0.1 percent of the pitch.
    EXPECT_NEAR(hz, 260.0, 0.26);
}

}  // namespace
