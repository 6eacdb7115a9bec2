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

// Drives a card through its registers and looks at the frames that reach the sink: how many come a
// second, which voices are in them and where their sum is cut off. Most cases go through a Gf1Rig,
// which starts the card, pokes sample bytes, plays voices and runs time forward. Frame counts
// taken from the sink before and after a step mark which samples belong to it, so a count has to
// be read before the frames it is meant to bound are run.
struct RateCase {
    // The byte written to the register. Its low five bits hold the number of voices less one: CDh
    // has 13 there, which means 14.
    std::uint8_t active_voices;
    // The count the card must really use, after small requests are raised to its minimum.
    std::int64_t voices;
    // 617,400 divided by the voices: 44,100 for 14, 30,870 for 20 and 19,293.75 for 32.
    double rate_hz;
};

void PrintTo(const RateCase& rate_case, std::ostream* out) {
    *out << "active voices " << std::hex << std::uppercase << std::setfill('0') << std::setw(2)
         << int{rate_case.active_voices} << "h gives " << std::dec << rate_case.voices;
}

class Gf1Rate : public testing::TestWithParam<RateCase> {};

TEST_P(Gf1Rate, OutputRateIsTheClockOverTheActiveVoicesFromFourteenUp) {
    Gf1Rig rig;
    rig.start_card();
    rig.write8(reg::active_voices, GetParam().active_voices);
    rig.run_frames(1);
    // Counting starts after one frame at the new setting, so frames from start_card's own setting
    // stay out of the total.
    const std::size_t before = rig.sink().frames();
    rig.run_for(pc::picoseconds_per_second);
    const double frames = static_cast<double>(rig.sink().frames() - before);
    EXPECT_EQ(rig.sink().denominator(), GetParam().voices);
    // An exact comparison of doubles works because 19,293.75, the one rate with a fraction, has an
    // exact binary form.
    EXPECT_EQ(rig.sink().rate_hz(), GetParam().rate_hz);
    // A window of one second can cut through a frame at its edges, and 19,293.75 frames cannot be
    // counted whole, hence the margin of one.
    EXPECT_NEAR(frames, GetParam().rate_hz, 1.0);
}

// C0h and C8h ask for 1 and 9 voices and must both run as 14.
INSTANTIATE_TEST_SUITE_P(Voices, Gf1Rate,
                         testing::Values(RateCase{0xCD, 14, 44'100}, RateCase{0xD3, 20, 30'870},
                                         RateCase{0xDF, 32, 19'293.75}, RateCase{0xC0, 14, 44'100},
                                         RateCase{0xC8, 14, 44'100}),
                         test_support::printed_name);

// A card runs at the clock of the timing it is built with, from its fewest voices up.
TEST(Gf1Output, RunsAtTheClockAndFewestVoicesOfItsTiming) {
    constexpr std::uint16_t base = 0x240;
    pc::Gf1 card(base,
                 pc::gf1::Timing{.voice_frames_per_second = 48'000, .fewest_active_voices = 3});
    test_gf1::CollectingSink sink;
    card.set_dac_sink(&sink);
    // With a minimum of 3, C0h (1 voice) is raised to 3, C2h is 3 already and C5h gives 6. The
    // rates are then 16,000, 16,000 and 8,000 frames a second.
    const struct {
        std::uint8_t active_voices;
        std::int64_t voices;
    } cases[] = {{0xC0, 3}, {0xC2, 3}, {0xC5, 6}};
    pc::Time now = 0;
    for (const auto& c : cases) {
        // Without a rig the register is reached by hand: its number goes to the select port first,
        // then the value to the high data port.
        card.write_port(base | port::register_select, reg::active_voices, now);
        card.write_port(base | port::data_high, c.active_voices, now);
        const std::size_t before = sink.frames();
        // Time runs on from case to case, so each one covers its own second.
        now += pc::picoseconds_per_second;
        card.render_until(now);
        EXPECT_EQ(sink.numerator(), 48'000);
        EXPECT_EQ(sink.denominator(), c.voices);
        EXPECT_NEAR(static_cast<double>(sink.frames() - before),
                    48'000.0 / static_cast<double>(c.voices), 1.0);
    }
}

TEST(Gf1Output, OnlyTheActiveVoicesPlay) {
    Gf1Rig rig;
    rig.start_card(14);
    rig.poke(0, std::vector<std::int8_t>(65, 50));
    // Voices count from 0, so voice 15 is the sixteenth and lies outside the 14 active ones.
    rig.play(15, {.start = 0, .loop_start = 0, .end = 64, .control = chip::voice_bit::loop_enable});
    const std::size_t hidden = rig.sink().frames();
    rig.run_frames(100);
    EXPECT_TRUE(rig.sink().silent_from(hidden));
    // D3h makes 20 voices active, which takes in voice 15 without starting it again.
    rig.write8(reg::active_voices, 0xD3);
    const std::size_t heard = rig.sink().frames();
    rig.run_frames(100);
    // A sample from the middle of the 100 frames, clear of the switch. Byte 50 comes out as 50 x
    // 64 = 3200.
    EXPECT_EQ(rig.sink().left(heard + 50), 50 * 64);
}

struct SilenceCase {
    const char* name;
    // Run on a card whose voice is already sounding, so it is the condition itself that has to
    // silence it.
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
    // Pan 7 sends the voice to both sides, and the loop keeps it sounding, so it cannot fall
    // silent by reaching its end.
    rig.play(0, {.start = 0,
                 .loop_start = 0,
                 .end = 64,
                 .control = chip::voice_bit::loop_enable,
                 .pan = 7});
    GetParam().setup(rig);
    const std::size_t from = rig.sink().frames();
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
                                    // These bits switch a path off when set. This case goes
                                    // through a port of its own, while the other two write the
                                    // reset register.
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
    // At one byte a frame the position equals the frames since the start, shifted past its 9
    // fraction bits. The end at 50,000 is far beyond the 300 frames run here.
    EXPECT_EQ(rig.read_position(), (rig.sink().frames() - first) << 9);
}

TEST(Gf1Output, FourFullVoicesFitAndMoreClipAtTheRails) {
    Gf1Rig rig;
    rig.start_card(14);
    // 65 bytes for a loop that ends at 64: the last step interpolates toward the byte at the end.
    rig.poke(0, std::vector<std::int8_t>(65, 127));
    rig.poke(100, std::vector<std::int8_t>(65, -128));
    for (std::uint8_t v = 0; v < 4; ++v)
        rig.play(v, {.start = 0,
                     .loop_start = 0,
                     .end = 64,
                     .control = chip::voice_bit::loop_enable,
                     .pan = 0});
    rig.run_frames(4);
    // Four voices give 4 x 127 x 64 = 32,512, just under the limit of 32,767.
    EXPECT_EQ(rig.sink().left(rig.sink().frames() - 1), 4 * 127 * 64);

    // A fifth voice brings the left side to 40,640, which must stop at 32,767 and not wrap round
    // to a negative sample.
    rig.play(4, {.start = 0,
                 .loop_start = 0,
                 .end = 64,
                 .control = chip::voice_bit::loop_enable,
                 .pan = 0});
    // Five voices of -128 on the right add up to -40,960, which must stop at -32,768.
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
    // The card sits at 240h while the rig's port accesses go to 220h.
    Gf1Rig rig(0x240, 0x220);
    rig.start_card(14);
    rig.poke(0, std::vector<std::int8_t>(65, 100));
    rig.play(0, {.start = 0, .loop_start = 0, .end = 64, .control = chip::voice_bit::loop_enable});
    rig.run_frames(500);
    EXPECT_TRUE(rig.sink().silent_from(0));
    // Nothing answers at the program's ports, so a byte reads as FFh and a word as FFFFh.
    EXPECT_EQ(rig.in8(port::voice_select), 0xFF);
    EXPECT_EQ(rig.read16(reg::read | reg::current_volume), 0xFFFF);
}

TEST(Gf1Output, WithoutACardEveryPortReadsFFh) {
    Gf1Rig rig(std::nullopt, 0x220);
    EXPECT_EQ(rig.pc().gf1(), nullptr);
    // Writes to ports without a card must pass without effect or failure, so the usual start
    // sequence is run all the same.
    rig.start_card(14);
    rig.select(0);
    EXPECT_EQ(rig.read16(reg::read | reg::current_volume), 0xFFFF);
    EXPECT_EQ(rig.in8(port::dram_io), 0xFF);
    EXPECT_EQ(rig.in8(port::irq_status), 0xFF);
}

}  // namespace
