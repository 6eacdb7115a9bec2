// Volume ramps: their speed, where they stop, and freezing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>

#include "tests/pc/gf1_rig.h"
#include "tests/support/printed_name.h"

namespace {

using test_gf1::Gf1Rig;
namespace chip = test_gf1::chip;
namespace port = test_gf1::port;
namespace reg = test_gf1::reg;

// Follows one voice's volume as the card ramps it, both in the registers and in the samples. The
// fixture loops voice 2 over constant samples and sets the rate and the two limits; writing the
// volume control register then starts a ramp. Voice 2 stays selected after SetUp, so the tests'
// register accesses reach it without selecting it again. Expected values are 12-bit levels, which
// sit in the upper bits of the volume register.
constexpr std::uint8_t ramp_stopped = chip::volume_bit::stopped;
constexpr std::uint8_t ramp_up = 0x00;
constexpr std::uint8_t ramp_down = chip::volume_bit::decreasing;

class Gf1Ramp : public testing::Test {
  protected:
    void SetUp() override {
        rig.start_card(20);
        rig.poke(0, std::vector<std::int8_t>(65, 90));
        rig.play(2, {.start = 0,
                     .loop_start = 0,
                     .end = 64,
                     .control = chip::voice_bit::loop_enable,
                     .volume = 0x4E20});
        // Rate 3Fh moves the level by 63 in every frame. The limit registers hold just the top 8
        // bits of a level, so 4Eh stands for 4E0h and DFh for DF0h.
        rig.write8(reg::volume_ramp_rate, 0x3F);
        rig.write8(reg::volume_ramp_start, 0x4E);
        rig.write8(reg::volume_ramp_end, 0xDF);
    }

    // Starts a ramp with `control` and checks the level after each frame
    // against `expected`(frames since the start) until `frames` have run.
    template <typename Expected>
    void check_ramp(std::uint8_t control, int frames, int stop_frame, Expected expected) {
        rig.write8(reg::volume_control, control);
        const std::size_t start = rig.sink().frames();
        for (int f = 1; f <= frames; ++f) {
            rig.run_frames(1);
            const std::uint16_t volume = rig.read16(reg::read | reg::current_volume);
            const std::uint8_t state = rig.read8(reg::read | reg::volume_control);
            // The register reads take bus time of their own; this makes sure they have not let an
            // extra frame slip in, which would put f out of step with the ramp.
            ASSERT_EQ(rig.sink().frames() - start, static_cast<std::size_t>(f));
            EXPECT_EQ(volume, expected(f) << chip::volume_level_shift) << "frame " << f;
            EXPECT_EQ(state & ramp_stopped, f >= stop_frame ? ramp_stopped : 0) << "frame " << f;
        }
    }

    Gf1Rig rig;
};

TEST_F(Gf1Ramp, UpRampReachesItsEndIn37FramesAndStopsThereThenComesDownAgain) {
    // From 4E2h (1250) to DF0h (3568) is 2318 levels, or 36.8 steps of 63: frame 36 reaches 3518,
    // and frame 37 would reach 3581 but is held at 3568. The way down ends at 4E0h, below the
    // starting level, because the limit register has no low bits.
    check_ramp(ramp_up, 45, 37, [](int f) { return std::min(0x4E2 + 63 * f, 0xDF0); });
    check_ramp(ramp_down, 45, 37, [](int f) { return std::max(0xDF0 - 63 * f, 0x4E0); });
}

TEST_F(Gf1Ramp, StopBitFreezesTheLevel) {
    rig.write8(reg::volume_control, ramp_up);
    rig.run_frames(10);
    rig.write8(reg::volume_control, chip::volume_bit::halt);
    const std::uint16_t frozen = rig.read16(reg::read | reg::current_volume);
    rig.run_frames(50);
    EXPECT_EQ(rig.read16(reg::read | reg::current_volume), frozen);
    // The two bounds show that the ramp had left its start and not yet reached its end, so the
    // halt is what stopped it.
    EXPECT_GT(frozen, 0x4E20);
    EXPECT_LT(frozen, 0xDF00);
}

struct RateCase {
    std::uint8_t rate;
    std::size_t frames;
    int levels;  // how far the level has moved
};

void PrintTo(const RateCase& rate_case, std::ostream* out) {
    *out << "rate " << std::hex << std::uppercase << std::setfill('0') << std::setw(2)
         << int{rate_case.rate} << "h moves " << std::dec << rate_case.levels << " levels in "
         << rate_case.frames << " frames";
}

// Gf1Ramp is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class Gf1RampRate : public Gf1Ramp, public testing::WithParamInterface<RateCase> {};

TEST_P(Gf1RampRate, StepsEvery1_8_64Or512Frames) {
    rig.write8(reg::volume_ramp_rate, GetParam().rate);
    rig.write8(reg::volume_control, ramp_up);
    rig.run_frames(GetParam().frames);
    EXPECT_EQ(rig.read16(reg::read | reg::current_volume), (0x4E2 + GetParam().levels)
                                                               << chip::volume_level_shift);
}

// The top two bits choose a step every 1, 8, 64 or 512 frames and the rest give its size. 41h
// takes 12 whole steps of 1 in 100 frames, 85h takes 10 steps of 5 in 640, and C2h takes 2 steps
// of 2 in 1030.
INSTANTIATE_TEST_SUITE_P(Rates, Gf1RampRate,
                         testing::Values(RateCase{0x01, 100, 100}, RateCase{0x41, 100, 12},
                                         RateCase{0x85, 640, 50}, RateCase{0xC2, 1030, 4}),
                         test_support::printed_name);

TEST_F(Gf1Ramp, RampedVoiceGetsLouderFrameByFrame) {
    const std::size_t start = rig.sink().frames();
    rig.write8(reg::volume_control, ramp_up);
    rig.run_frames(40);
    for (std::size_t f = start + 1; f < start + 37; ++f)
        EXPECT_GE(rig.sink().left(f), rig.sink().left(f - 1)) << "frame " << f - start;
    EXPECT_LT(rig.sink().left(start), 10);
    // 256 levels double the amplitude and 4095 is full volume, so level 3568 turns 90 x 64 = 5760
    // into about 1383.
    EXPECT_NEAR(rig.sink().left(start + 37), 90 * 64 * std::exp2((0xDF0 - 4095) / 256.0), 1.0);
    EXPECT_EQ(rig.sink().left(start + 38), rig.sink().left(start + 39));
}

}  // namespace
