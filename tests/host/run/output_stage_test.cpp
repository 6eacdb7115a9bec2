// The output stage between the card and the listener: stereo separation and
// the fixed gain of 6.5, rounded toward zero and saturated at the rails.
#include <gtest/gtest.h>

#include <vector>

#include "host/run/sound_fanout.h"
#include "tests/support/printed_name.h"

namespace {

struct Collect final : pc::SoundSink {
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t,
                 std::int64_t) override {
        got.assign(left_right, left_right + 2 * frames);
    }
    std::vector<std::int16_t> got;
};

struct StageCase {
    int percent;
    std::vector<std::int16_t> in;
    std::vector<std::int16_t> out;
};

void PrintTo(const StageCase& stage_case, std::ostream* out) {
    *out << "separation " << stage_case.percent << " percent";
}

class OutputStageTest : public testing::TestWithParam<StageCase> {};

TEST_P(OutputStageTest, GivesTheGainedMixOfBothSides) {
    Collect output;
    host::OutputStage stage(output, GetParam().percent);
    stage.samples(GetParam().in.data(), GetParam().in.size() / 2, 44'100, 1);
    EXPECT_EQ(output.got, GetParam().out);
}

// Frames: a plain pair, odd values that round toward zero on both signs, and
// one past each rail.
INSTANTIATE_TEST_SUITE_P(
    Separations, OutputStageTest,
    testing::Values(
        StageCase{100, {100, -40, 3, -3, 6000, -6000}, {650, -260, 19, -19, 32767, -32768}},
        StageCase{0, {100, -40, 3, -4, 6000, -6000}, {195, 195, -3, -3, 0, 0}},
        StageCase{50, {100, -40, 3, -4, 7000, 7000}, {422, -32, 6, -13, 32767, 32767}}),
    test_support::printed_name);

}  // namespace
