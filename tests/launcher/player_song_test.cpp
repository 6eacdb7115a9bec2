// The shipped song through the player and the card: music, not silence, and
// no clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "tests/support/support.h"

using namespace test_support;

// Runs the built modplay program for six seconds of sound and measures the WAV file it leaves, so
// the whole path from module to samples is covered.
TEST(ShippedSong, PlaysAudiblyWithoutClipping) {
    TempFolder out;
    const auto wav = out.path() / "song.wav";
    const RunResult r =
        run(bin_folder() / "modplay", {(source_folder() / "assets" / "late_again.mod").string(),
                                       "--seconds", "6", "--wav", wav.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::ifstream in(wav, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    // The sample data is taken to start after a 44-byte header. Stopping here on a shorter file
    // keeps the unsigned subtraction below from wrapping.
    ASSERT_GT(bytes.size(), 44u);
    const std::size_t samples = (bytes.size() - 44) / 2;
    // Six seconds of stereo at 48 kHz are 576,000 samples; a tenth of a second, 9,600 samples, is
    // allowed either way.
    EXPECT_NEAR(static_cast<double>(samples), 6.0 * 48'000 * 2, 48'000 * 2 * 0.1);
    double sum_squares = 0;
    std::size_t clipped = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        // Samples are little-endian. The bytes go through an unsigned type first, because a signed
        // char would spread its sign over the high byte: FF 7F must become 32767.
        const auto s = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 2 * i]) |
                                                 static_cast<std::uint8_t>(bytes[45 + 2 * i]) << 8);
        sum_squares += static_cast<double>(s) * s;
        if (s >= 32767 || s <= -32768) ++clipped;
    }
    const double rms = std::sqrt(sum_squares / static_cast<double>(samples));
    // About one percent of full scale, enough to tell music from silence.
    EXPECT_GT(rms, 300.0);
    EXPECT_EQ(clipped, 0u);
}
