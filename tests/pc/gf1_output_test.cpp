// The card's output as a whole: its rate, which voices are heard, when it
// is silent, and how voices add up.
#include <gtest/gtest.h>

#include <functional>
#include <iomanip>

#include "tests/pc/gf1_rig.h"
#include "tests/support/printed_name.h"

namespace {

using test_gf1::Gf1Rig;
namespace chip = test_gf1::chip;
namespace port = test_gf1::port;
namespace reg = test_gf1::reg;

// Checks what reaches the DAC sink when a program drives the card through its registers. The tests
// share one pattern: start the card, poke constant samples into its memory, play voices over them,
// then look at the frames collected after a remembered index. Constant samples make the expected
// value a plain product, sample times 64 at full volume, whatever the voice's position in its
// loop. The last two tests move the card to another port or leave it out, and expect reads to
// return all ones.
struct RateCase {
    std::uint8_t active_voices;
    std::int64_t voices;
};

void PrintTo(const RateCase& rate_case, std::ostream* out) {
    *out << "active voices " << std::hex << std::uppercase << std::setfill('0') << std::setw(2)
         << int{rate_case.active_voices} << "h gives " << std::dec << rate_case.voices;
}

class Gf1Rate : public testing::TestWithParam<RateCase> {};

// The register holds the voice count minus one under two fixed top bits, and counts below 14 are
// raised to 14. So CDh gives 13 + 1 = 14 voices and 44100 frames a second, D3h gives 20 and 30870,
// and C0h and C8h both end up at 14.
TEST_P(Gf1Rate, OutputRateIs617400FramesPerSecondOverTheActiveVoices) {
    Gf1Rig rig;
    rig.start_card();
    rig.write8(reg::active_voices, GetParam().active_voices);
    // Lets one frame pass after the register write, so that counting begins with the new voice
    // count in force.
    rig.run_frames(1);
    const std::size_t before = rig.sink().frames();
    rig.run_for(pc::picoseconds_per_second);
    const double frames = static_cast<double>(rig.sink().frames() - before);
    EXPECT_EQ(rig.sink().numerator(), 617'400);
    EXPECT_EQ(rig.sink().denominator(), GetParam().voices);
    // The margin of one frame is needed because the rate need not be whole: 32 voices give
    // 19293.75 frames a second.
    EXPECT_NEAR(frames, 617'400.0 / static_cast<double>(GetParam().voices), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Voices, Gf1Rate,
                         testing::Values(RateCase{0xCD, 14}, RateCase{0xD3, 20}, RateCase{0xDF, 32},
                                         RateCase{0xC0, 14}, RateCase{0xC8, 14}),
                         test_support::printed_name);

TEST(Gf1Output, OnlyTheActiveVoicesPlay) {
    Gf1Rig rig;
    rig.start_card(14);
    rig.poke(0, std::vector<std::int8_t>(65, 50));
    // With 14 voices active, numbers 0 to 13 play, so voice 15 is programmed but unheard. Raising
    // the count to 20 below brings it in without programming it again.
    rig.play(15, {.start = 0, .loop_start = 0, .end = 64, .control = chip::voice_bit::loop_enable});
    const std::size_t hidden = rig.sink().frames();
    rig.run_frames(100);
    EXPECT_TRUE(rig.sink().silent_from(hidden));
    rig.write8(reg::active_voices, 0xD3);
    const std::size_t heard = rig.sink().frames();
    rig.run_frames(100);
    EXPECT_EQ(rig.sink().left(heard + 50), 50 * 64);
}

struct SilenceCase {
    const char* name;
    // Runs after the voice has started, so the silence cannot come from a voice that never played.
    std::function<void(Gf1Rig&)> setup;
};

void PrintTo(const SilenceCase& silence_case, std::ostream* out) {
    *out << silence_case.name;
}

class Gf1Silence : public testing::TestWithParam<SilenceCase> {};

TEST_P(Gf1Silence, LoudVoiceIsNotHeard) {
    Gf1Rig rig;
    rig.start_card(14);
    rig.poke(0, std::vector<std::int8_t>(65, 100));
    // Pan 7 lies between the two sides, so the voice would sound on both channels, and silent_from
    // looks at both.
    rig.play(0, {.start = 0,
                 .loop_start = 0,
                 .end = 64,
                 .control = chip::voice_bit::loop_enable,
                 .pan = 7});
    GetParam().setup(rig);
    const std::size_t from = rig.sink().frames();
    // The card has to go on handing over frames in each of these conditions, since run_frames
    // waits until they arrive.
    rig.run_frames(500);
    EXPECT_TRUE(rig.sink().silent_from(from));
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, Gf1Silence,
    testing::Values(SilenceCase{"Reset", [](Gf1Rig& r) { r.write8(reg::reset, 0x00); }},
                    SilenceCase{"DacOff",
                                [](Gf1Rig& r) { r.write8(reg::reset, chip::reset_bit::run); }},
                    SilenceCase{"LineOutOff",
                                [](Gf1Rig& r) {
                                    // start_card wrote the line-in bit alone; a set bit switches
                                    // its line off, so adding line_out_off mutes the output.
                                    r.out8(port::mix_control, chip::mix_bit::line_in_off |
                                                                  chip::mix_bit::line_out_off);
                                }}),
    test_support::printed_name);

TEST(Gf1Output, VoicesRunOnWhileTheDacIsOff) {
    Gf1Rig rig;
    rig.start_card(14);
    const std::size_t first = rig.play(0, {.start = 0, .loop_start = 0, .end = 50'000});
    rig.write8(reg::reset, chip::reset_bit::run);
    rig.run_frames(300);
    rig.select(0);
    // The default frequency of 1024 moves a voice one byte a frame, and positions carry 9 fraction
    // bits, so 300 frames give 300 << 9. The end at 50000 is far enough away not to stop it.
    EXPECT_EQ(rig.read_position(), (rig.sink().frames() - first) << 9);
}

TEST(Gf1Output, FourFullVoicesFitAndMoreClipAtTheRails) {
    Gf1Rig rig;
    rig.start_card(14);
    rig.poke(0, std::vector<std::int8_t>(65, 127));
    rig.poke(100, std::vector<std::int8_t>(65, -128));
    for (std::uint8_t v = 0; v < 4; ++v)
        rig.play(v, {.start = 0,
                     .loop_start = 0,
                     .end = 64,
                     .control = chip::voice_bit::loop_enable,
                     .pan = 0});
    rig.run_frames(4);
    // 4 x 127 x 64 = 32512, just under the limit of 32767.
    EXPECT_EQ(rig.sink().left(rig.sink().frames() - 1), 4 * 127 * 64);

    rig.play(4, {.start = 0,
                 .loop_start = 0,
                 .end = 64,
                 .control = chip::voice_bit::loop_enable,
                 .pan = 0});
    // Pan 0 puts a voice wholly on the left and pan 15 wholly on the right, so each side is a
    // separate sum: 5 x 127 x 64 = 40640 on the left and 5 x -128 x 64 = -40960 on the right, both
    // beyond 16 bits.
    for (std::uint8_t v = 5; v < 10; ++v)
        rig.play(v, {.start = 100,
                     .loop_start = 100,
                     .end = 164,
                     .control = chip::voice_bit::loop_enable,
                     .pan = 15});
    rig.run_frames(4);
    EXPECT_EQ(rig.sink().left(rig.sink().frames() - 1), 32767);
    EXPECT_EQ(rig.sink().right(rig.sink().frames() - 1), -32768);
}

TEST(Gf1Output, CardAtAnotherPortIgnoresTheProgram) {
    Gf1Rig rig(0x240, 0x220);
    rig.start_card(14);
    rig.poke(0, std::vector<std::int8_t>(65, 100));
    rig.play(0, {.start = 0, .loop_start = 0, .end = 64, .control = chip::voice_bit::loop_enable});
    rig.run_frames(500);
    EXPECT_TRUE(rig.sink().silent_from(0));
    EXPECT_EQ(rig.in8(port::voice_select), 0xFF);
    EXPECT_EQ(rig.read16(reg::read | reg::current_volume), 0xFFFF);
}

TEST(Gf1Output, WithoutACardEveryPortReadsFFh) {
    // Without a card the rig attaches no sinks, and run_frames must not be called, because it uses
    // the card without checking for null.
    Gf1Rig rig(std::nullopt, 0x220);
    EXPECT_EQ(rig.pc().gf1(), nullptr);
    rig.start_card(14);
    rig.select(0);
    EXPECT_EQ(rig.read16(reg::read | reg::current_volume), 0xFFFF);
    EXPECT_EQ(rig.in8(port::dram_io), 0xFF);
    EXPECT_EQ(rig.in8(port::irq_status), 0xFF);
}

}  // namespace
