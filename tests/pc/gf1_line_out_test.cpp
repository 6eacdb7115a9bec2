// The card's line out: the DAC's samples through the output's coupling
// capacitor, a high-pass at 1 / (2 pi R C). An offset fades away, tones pass.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "pc/gf1/line_out.h"
#include "tests/pc/gf1_rig.h"
#include "tests/support/printed_name.h"

namespace {

using test_gf1::Gf1Rig;
namespace chip = test_gf1::chip;

constexpr double rc_seconds = pc::gf1::LineOut::coupling_farads * pc::gf1::LineOut::input_ohms;

struct VoiceCount {
    int voices;
};
void PrintTo(const VoiceCount& c, std::ostream* os) {
    *os << c.voices << " voices";
}

class Gf1LineOut : public testing::TestWithParam<VoiceCount> {};

// A voice standing still on a byte of 100 (frequency 0), as after a note cut:
// the DAC holds 100 x 64, the line out steps up with it and decays back to
// nothing with the time constant RC, at every output rate.
TEST_P(Gf1LineOut, HeldOffsetDecaysWithTheTimeConstantAndSettlesOnZero) {
    Gf1Rig rig;
    rig.start_card(GetParam().voices);
    rig.poke(0, std::vector<std::int8_t>(65, 100));
    const std::size_t first = rig.play(0, {.start = 0,
                                           .loop_start = 0,
                                           .end = 64,
                                           .frequency = 0,
                                           .control = chip::voice_bit::loop_enable});
    rig.run_for(pc::picoseconds_per_second);
    const double rate_hz = rig.line().rate_hz();
    const auto one_rc = first + static_cast<std::size_t>(std::lround(rc_seconds * rate_hz));
    EXPECT_EQ(rig.sink().left(one_rc), 6400);
    EXPECT_EQ(rig.sink().left(rig.sink().frames() - 1), 6400);
    EXPECT_GE(rig.line().left(first), 6390);
    EXPECT_NEAR(rig.line().left(one_rc), 6400 / std::exp(1.0), 6400 * 0.005);
    const auto settled = first + static_cast<std::size_t>(0.6 * rate_hz);
    EXPECT_TRUE(rig.line().silent_from(settled));
}

INSTANTIATE_TEST_SUITE_P(Rates, Gf1LineOut, testing::Values(VoiceCount{14}, VoiceCount{32}),
                         test_support::printed_name);

// A square wave of 64-byte cycles between 100 and -20 (an offset of 40):
// the line out takes the offset away and keeps the wave's swing.
TEST(Gf1LineOut, OffsetSquareWaveLosesItsOffsetNotItsSwing) {
    Gf1Rig rig;
    rig.start_card(14);
    std::vector<std::int8_t> cycle(65);
    for (int i = 0; i < 65; ++i) cycle[i] = (i % 64) < 32 ? 100 : -20;
    rig.poke(0, cycle);
    // 2 bytes a frame: a 32-frame cycle, 1378 Hz at 44.1 kHz.
    rig.play(0, {.start = 0,
                 .loop_start = 0,
                 .end = 64,
                 .frequency = 2048,
                 .control = chip::voice_bit::loop_enable});
    rig.run_for(pc::picoseconds_per_second);
    const std::size_t from = rig.line().frames() - 32 * 100;
    double sum = 0;
    int low = 32767, high = -32768;
    for (std::size_t i = from; i < rig.line().frames(); ++i) {
        sum += rig.line().left(i);
        low = std::min<int>(low, rig.line().left(i));
        high = std::max<int>(high, rig.line().left(i));
    }
    EXPECT_NEAR(sum / (32 * 100), 0.0, 1.0);
    EXPECT_NEAR(high - low, 120 * 64, 120 * 64 * 0.01);
}

// Silence in, silence out: a card that plays nothing leaves the line quiet.
TEST(Gf1LineOut, SilenceStaysSilent) {
    Gf1Rig rig;
    rig.start_card(14);
    rig.run_frames(1000);
    EXPECT_TRUE(rig.line().silent_from(0));
}

}  // namespace
