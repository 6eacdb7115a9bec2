// What one voice plays: pitch, one-shot and looped ends, interpolation,
// volume, pan and the position read back.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/pc/gf1_rig.h"
#include "tests/support/printed_name.h"

namespace {

using test_gf1::full_volume;
using test_gf1::Gf1Rig;
namespace chip = test_gf1::chip;
namespace port = test_gf1::port;
namespace reg = test_gf1::reg;

// Plays known bytes on a voice and compares samples, levels and positions with values worked out
// by hand. Most cases poke bytes into the card's memory, start a voice with play, which returns
// the index of its first frame in the sink, then run frames and read the sink or the voice's
// registers. Registers belong to the selected voice, so select comes before a position is read.
// Positions count in 1/512 byte, and a frame adds half the frequency value. The block cases skip
// the card and call Voice::play directly.
std::vector<std::int8_t> sine_period(int length) {
    std::vector<std::int8_t> bytes;
    // The peak of 100 stays inside a signed byte. For a length of 32, i = 8 gives 100 and i = 24
    // gives -100.
    for (int i = 0; i < length; ++i)
        bytes.push_back(static_cast<std::int8_t>(
            std::lround(100 * std::sin(2 * std::numbers::pi * i / length))));
    return bytes;
}

// The round brackets matter: with braces the vector would hold two elements, the length and the
// value.
std::vector<std::int8_t> constant(std::int8_t value, int length) {
    return std::vector<std::int8_t>(length, value);
}

TEST(Gf1Voice, PitchTableValueForA428PlaysAt8320SamplesPerSecondAt20Voices) {
    Gf1Rig rig;
    rig.start_card(20);
    auto sine = sine_period(32);
    sine.push_back(sine[0]);  // the byte past the loop end, for interpolation
    rig.poke(0x1000, sine);
    // 276 / 1024 of a byte a frame at 30,870 frames a second is about 8320 bytes a second, and a
    // cycle of 32 bytes then sounds at 260 Hz.
    const std::size_t first = rig.play(0, {.start = 0x1000,
                                           .loop_start = 0x1000,
                                           .end = 0x1020,
                                           .frequency = 276,
                                           .control = chip::voice_bit::loop_enable});
    rig.run_for(2 * pc::picoseconds_per_second);

    const auto& sink = rig.sink();
    EXPECT_EQ(sink.denominator(), 20);
    std::size_t crossings = 0, first_crossing = 0, last_crossing = 0;
    // Starts one frame after the first because the sample before is looked at too. Only rising
    // crossings count, so there is one to a cycle.
    for (std::size_t i = first + 1; i < sink.frames(); ++i) {
        if (sink.left(i - 1) < 0 && sink.left(i) >= 0) {
            if (crossings++ == 0) first_crossing = i;
            last_crossing = i;
        }
    }
    // Two seconds at 260 Hz give about 520 crossings. The assertion also keeps the division below
    // away from an empty count.
    ASSERT_GT(crossings, 500u);
    const double seconds = static_cast<double>(last_crossing - first_crossing) / sink.rate_hz();
    // Between the first and last crossing lie one fewer cycles than crossings. Measuring between
    // crossings leaves out the partial cycles at both ends.
    const double tone_hz = static_cast<double>(crossings - 1) / seconds;
    // The margin is a thousandth of the pitch.
    EXPECT_NEAR(tone_hz, 260.0, 0.26);
    EXPECT_NEAR(tone_hz * 32, 8320.0, 8.32);
}

TEST(Gf1Voice, PositionAdvancesByHalfTheFrequencyValuePerFrameInNinthBits) {
    Gf1Rig rig;
    rig.start_card(20);
    const std::uint32_t start = 0x12345;  // exercises both halves of the address pair
    // 277 loses its lowest bit and is halved, so a frame adds 138. After 5000 frames the voice has
    // moved some 1350 bytes, far from its end.
    const std::size_t first = rig.play(3, {.start = start,
                                           .loop_start = start,
                                           .end = 0xF0000,
                                           .frequency = 277});  // bit 0 is ignored
    for (int i = 0; i < 5; ++i) {
        rig.run_frames(1000);
        rig.select(3);
        const std::uint32_t position = rig.read_position();
        // Counted from the start of the voice and not from the last round, so a small error in the
        // step would grow and show.
        const std::uint64_t frames = rig.sink().frames() - first;
        EXPECT_EQ(position, (start << 9) + frames * 138) << "after " << frames << " frames";
    }
}

TEST(Gf1Voice, OneShotVoiceStopsAtItsEndAndFallsSilent) {
    Gf1Rig rig;
    rig.start_card(14);
    // Nine bytes, of which eight are heard: the 90 at address 108 is the end, where the voice
    // stops.
    rig.poke(100, {10, 20, 30, 40, 50, 60, 70, 80, 90});
    const std::size_t first = rig.play(0, {.start = 100, .loop_start = 100, .end = 108});
    rig.run_frames(40);

    // At one byte a frame the positions are whole, so no interpolation mixes neighbours: frame 2
    // plays the 30 as 1920.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(rig.sink().left(first + i), (10 + 10 * static_cast<int>(i)) * 64) << i;
    EXPECT_TRUE(rig.sink().silent_from(first + 8));
    rig.select(0);
    // Masked because other bits of the register may be set as well.
    EXPECT_EQ(rig.read8(reg::read | reg::voice_control) & chip::voice_bit::stopped,
              chip::voice_bit::stopped);
    // The voice rests exactly on its end address and does not go back to its start.
    EXPECT_EQ(rig.read_position(), 108u << 9);
}

TEST(Gf1Voice, LoopedVoiceWrapsToLoopStartPlusTheOvershoot) {
    Gf1Rig rig;
    rig.start_card(14);
    // 1.5 bytes a frame over a loop of 6 bytes from 204 to 210.
    const std::size_t first = rig.play(1, {.start = 208,
                                           .loop_start = 204,
                                           .end = 210,
                                           .frequency = 1536,
                                           .control = chip::voice_bit::loop_enable});
    const std::uint32_t half = 256;
    // From 208 the first step gives 209.5. The next reaches 211, one byte past the end, and so
    // lands on 204 + 1 = 205. Then come 206.5, 208, 209.5 and 205 again.
    const std::vector<std::uint32_t> expected = {(209 << 9) + half, (205 << 9),
                                                 (206 << 9) + half, (208 << 9),
                                                 (209 << 9) + half, (205 << 9)};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        rig.run_frames(1);
        rig.select(1);
        const std::uint32_t position = rig.read_position();
        // The expected positions hold for single frames, so this makes sure that one frame, and no
        // more, has passed.
        ASSERT_EQ(rig.sink().frames() - first, i + 1);
        EXPECT_EQ(position, expected[i]) << "after " << i + 1 << " frames";
    }
    EXPECT_EQ(rig.read8(reg::read | reg::voice_control), chip::voice_bit::loop_enable);  // playing
}

TEST(Gf1Voice, OutputInterpolatesTowardTheNextByteByTheFraction) {
    Gf1Rig rig;
    rig.start_card(14);
    rig.poke(0x2000, {0, 40, -40, 100, 100});
    // A quarter byte per frame, full volume, hard left: a byte b at a whole
    // position comes out as 64 b.
    const std::size_t first =
        rig.play(0, {.start = 0x2000, .loop_start = 0x2000, .end = 0x2004, .frequency = 256});
    rig.run_frames(20);
    // Four frames to a byte. From 0 to 40 the quarters are 0, 10, 20 and 30, times 64. Frame 5 is
    // a quarter of the way from 40 to -40, so 20 x 64 = 1280, and frame 9 is -40 + 35 = -5, so
    // -320.
    const std::vector<int> expected = {0,     640,  1280, 1920, 2560, 1280, 0,    -1280,
                                       -2560, -320, 1920, 4160, 6400, 6400, 6400, 6400};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rig.sink().left(first + i), expected[i]) << "frame " << i;
        EXPECT_EQ(rig.sink().right(first + i), 0) << "frame " << i;
    }
    // After 16 quarter steps the voice has reached 2004h, its end, and stops.
    EXPECT_TRUE(rig.sink().silent_from(first + expected.size()));
}

// One byte a frame over the loop from 200 to 210, starting at 205.
struct DirectionCase {
    const char* what;
    // The direction bits alone; the test adds the loop bit.
    std::uint8_t control;
    std::vector<std::uint32_t> bytes;  // the position after each frame
};

void PrintTo(const DirectionCase& direction_case, std::ostream* out) {
    *out << direction_case.what;
}

class Gf1Direction : public testing::TestWithParam<DirectionCase> {};

TEST_P(Gf1Direction, TheLoopEndTurnsOrWrapsThePosition) {
    Gf1Rig rig;
    rig.start_card(14);
    rig.play(2, {.start = 205,
                 .loop_start = 200,
                 .end = 210,
                 .frequency = 1024,
                 .control =
                     static_cast<std::uint8_t>(chip::voice_bit::loop_enable | GetParam().control)});
    for (std::size_t i = 0; i < GetParam().bytes.size(); ++i) {
        rig.run_frames(1);
        rig.select(2);
        // The table holds whole bytes, so they are shifted past the 9 fraction bits to compare
        // with the register.
        EXPECT_EQ(rig.read_position(), GetParam().bytes[i] << 9) << "after " << i + 1 << " frames";
    }
}

// Backward, the step from 201 reaches the loop start at 200, which already counts as the boundary,
// so 210 is read back and 200 is not. In the two-way loop both 210 and 200 are read back, once at
// each turn.
INSTANTIATE_TEST_SUITE_P(Loops, Gf1Direction,
                         testing::Values(DirectionCase{"backward, wrapping to the end",
                                                       chip::voice_bit::decreasing,
                                                       {204, 203, 202, 201, 210, 209, 208, 207}},
                                         DirectionCase{"both ways, turning at the end",
                                                       chip::voice_bit::bidirectional,
                                                       {206, 207, 208, 209, 210, 209, 208, 207, 206,
                                                        205, 204, 203, 202, 201, 200, 201}}),
                         test_support::printed_name);

// A voice played for a long block gives what it gives frame by frame: the
// same samples, the same position, level and state after it.
struct BlockCase {
    const char* what;
    // A starting state. The test copies it twice, so both runs begin alike.
    pc::gf1::Voice voice;
};

void PrintTo(const BlockCase& block_case, std::ostream* out) {
    *out << block_case.what;
}

class Gf1Block : public testing::TestWithParam<BlockCase> {};

// Gives one copy of the voice all frames in a single call and the other one frame a call. A block
// method that takes several frames together must still change position, volume and flags at the
// same frame.
TEST_P(Gf1Block, PlaysAsFrameAfterFrame) {
    std::vector<std::uint8_t> dram(chip::dram_bytes);
    // i x 37 alone would repeat every 256 bytes. The added page number makes neighbouring pages
    // differ, so a read from the wrong page is noticed.
    for (std::size_t i = 0; i < dram.size(); ++i)
        dram[i] = static_cast<std::uint8_t>(i * 37 + (i >> 8));
    // Long enough for the slowest ramp, with a step every 512 frames, to step several times.
    constexpr std::size_t frames = 3000;
    pc::gf1::Voice whole = GetParam().voice;
    pc::gf1::Voice single = GetParam().voice;
    // Two sums a frame, one for each side. They start at 1 so that a call which overwrites instead
    // of adding differs from one that adds.
    std::vector<std::int32_t> whole_sums(2 * frames, 1), single_sums(2 * frames, 1);
    whole.play(dram.data(), whole_sums.data(), frames, true);
    for (std::size_t i = 0; i < frames; ++i) single.play(dram.data(), &single_sums[2 * i], 1, true);
    EXPECT_EQ(whole_sums, single_sums);
    EXPECT_EQ(whole.position, single.position);
    EXPECT_EQ(whole.volume, single.volume);
    EXPECT_EQ(whole.control, single.control);
    EXPECT_EQ(whole.ramp_control, single.ramp_control);
    // The count toward the next ramp step must carry over too, or a following block would step at
    // another frame.
    EXPECT_EQ(whole.frames_since_ramp_step, single.frames_since_ramp_step);
}

// Builds a position from a byte address and a fraction in 1/512 byte: at(0x1000, 100) is 200064h.
// The fraction must stay below 512, or it would run into the address bits.
constexpr std::uint32_t at(std::uint32_t byte, std::uint32_t ninths = 0) {
    return byte << 9 | ninths;
}

// The common start for the block cases: a position in the middle of a loop of about 1024 bytes.
// Without ramp arguments the ramp is halted and the volume stays put.
pc::gf1::Voice voice(std::uint8_t control, std::uint16_t frequency, std::uint8_t ramp_rate = 0,
                     std::uint8_t ramp_control = chip::volume_bit::halt) {
    pc::gf1::Voice v;
    v.control = control;
    v.frequency = frequency;
    // The loop's ends and the position have different fractions, so a wrap has to carry the part
    // below a byte correctly as well.
    v.loop_start = at(0x1000, 100);
    v.loop_end = at(0x1400, 7);
    v.position = at(0x1200, 3);
    v.volume = 0x8000;
    // Pan 4 gives both sides a share, and unequal ones, so the two sums of a frame differ.
    v.pan = 4;
    v.ramp_rate = ramp_rate;
    v.ramp_start = 0x40;
    v.ramp_end = 0xF0;
    v.ramp_control = ramp_control;
    return v;
}

constexpr std::uint8_t loop = chip::voice_bit::loop_enable;
constexpr std::uint8_t ramp_loop = chip::volume_bit::loop_enable | chip::volume_bit::bidirectional;

// Frequency 1 loses its lowest bit and so stands still. The one shot moves 750/512 byte a frame
// and stops at about frame 350, inside the block. The top two bits of the ramp rate choose a step
// every 1, 8, 64 or 512 frames: 05h, 45h, 81h and FFh take them in turn.
INSTANTIATE_TEST_SUITE_P(
    Voices, Gf1Block,
    testing::Values(BlockCase{"forward loop", voice(loop, 2001)},
                    BlockCase{"backward loop", voice(loop | chip::voice_bit::decreasing, 3333)},
                    BlockCase{"both ways", voice(loop | chip::voice_bit::bidirectional, 4097)},
                    BlockCase{"one shot to its end", voice(0, 1500)},
                    BlockCase{"standing still", voice(loop, 1)},
                    BlockCase{"a loop shorter than a frame's step", voice(loop, 65535)},
                    BlockCase{"ramping every frame", voice(loop, 2001, 0x05, ramp_loop)},
                    BlockCase{"ramping every 8 frames", voice(loop, 2001, 0x45, ramp_loop)},
                    BlockCase{"ramping every 64 frames", voice(loop, 2001, 0x81, ramp_loop)},
                    BlockCase{"ramping every 512 frames, down to a stop",
                              voice(loop, 2001, 0xFF, chip::volume_bit::decreasing)},
                    BlockCase{"ramping on after the voice stops", voice(0, 9000, 0x43, ramp_loop)}),
    test_support::printed_name);

struct PanCase {
    std::uint8_t pan;
    // Factors on the sample, not on the power: their squares add up to 1 in every case.
    double left;
    double right;
};

void PrintTo(const PanCase& pan_case, std::ostream* out) {
    *out << "pan " << int{pan_case.pan};
}

class Gf1Pan : public testing::TestWithParam<PanCase> {};

// The left factor is the root of (15 - pan) / 15 and the right one the root of pan / 15. For pan 7
// a full sample of 4096 becomes about 2991 and 2798.
TEST_P(Gf1Pan, SplitsThePowerBetweenTheSides) {
    Gf1Rig rig;
    rig.start_card(14);
    rig.poke(0, constant(64, 17));
    const std::size_t first = rig.play(0, {.start = 0,
                                           .loop_start = 0,
                                           .end = 16,
                                           .control = chip::voice_bit::loop_enable,
                                           .pan = GetParam().pan});
    rig.run_frames(8);
    const double full = 64 * 64;
    // A constant byte makes each frame of the voice alike, so any frame inside the run would do.
    // The margin of 1 leaves room for rounding.
    EXPECT_NEAR(rig.sink().left(first + 4), full * GetParam().left, 1.0);
    EXPECT_NEAR(rig.sink().right(first + 4), full * GetParam().right, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Positions, Gf1Pan,
                         testing::Values(PanCase{0, 1.0, 0.0},
                                         PanCase{7, std::sqrt(8.0 / 15), std::sqrt(7.0 / 15)},
                                         PanCase{15, 0.0, 1.0}),
                         test_support::printed_name);

TEST(Gf1Voice, VolumeLevelIsLogarithmicAt256StepsAnOctave) {
    Gf1Rig rig;
    rig.start_card(14);
    rig.poke(0, constant(127, 17));
    // 256 steps halve the level: 3839 is one octave below 4095, about -6 dB, and 2048 is nearly
    // eight octaves down, about -48 dB. The register keeps this 12-bit level in its upper bits,
    // hence the shift by 4 below.
    const std::vector<std::uint16_t> levels = {4095, 3839, 3583, 3000, 2500, 2048};
    for (std::size_t v = 0; v < levels.size(); ++v)
        rig.play(static_cast<std::uint8_t>(v),
                 {.start = 0,
                  .loop_start = 0,
                  .end = 16,
                  .control = chip::voice_bit::loop_enable,
                  .volume = static_cast<std::uint16_t>(levels[v] << 4),
                  .pan = static_cast<std::uint8_t>(v == 0 ? 0 : 15)});
    // Voice 0 alone on the left at full scale; each other voice alone on the
    // right in its own run.
    rig.run_frames(4);
    // Voice 0 is the one voice panned left, so the voices on the right do not disturb this
    // reference.
    const double full = rig.sink().left(rig.sink().frames() - 1);
    EXPECT_EQ(full, 127 * 64);
    for (std::size_t v = 1; v < levels.size(); ++v) {
        for (std::size_t other = 1; other < levels.size(); ++other) {
            rig.select(static_cast<std::uint8_t>(other));
            // Leaves one voice running on the right. Halting keeps the other settings, so a voice
            // needs just its control byte to sound again at its own level.
            rig.write8(reg::voice_control,
                       other == v ? chip::voice_bit::loop_enable : chip::voice_bit::halt);
        }
        rig.run_frames(4);
        const double level = rig.sink().right(rig.sink().frames() - 1);
        const double db = 20 * std::log10(level / full);
        const double want_db = 20 * std::log10(std::exp2((levels[v] - 4095) / 256.0));
        // At level 2048 the sample is only about 32, where rounding by one unit already moves it
        // by roughly a quarter of a decibel.
        EXPECT_NEAR(db, want_db, 0.5) << "level " << levels[v];
    }
}

TEST(Gf1Voice, StoppedVoiceIsSilentAndHoldsItsPosition) {
    Gf1Rig rig;
    rig.start_card(14);
    rig.poke(0, constant(100, 1000));
    // Ten frames at one byte each leave the voice far from its end at 900, so what stops it is the
    // halt bit and not the end of the sample.
    rig.play(0, {.start = 0, .loop_start = 0, .end = 900, .frequency = 1024});
    rig.run_frames(10);
    rig.select(0);
    rig.write8(reg::voice_control, chip::voice_bit::halt);
    // Taken after the halt, so the frames that were still sounding are not checked for silence.
    const std::size_t stopped_at = rig.sink().frames();
    const std::uint32_t position = rig.read_position();
    rig.run_frames(50);
    EXPECT_TRUE(rig.sink().silent_from(stopped_at));
    EXPECT_EQ(rig.read_position(), position);
}

}  // namespace
