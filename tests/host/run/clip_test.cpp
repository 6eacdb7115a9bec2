// A clip of a run: the bounds as the command line gives them, which retraces
// the clip holds as the run goes, and the sound from its first frame's time
// to the time after its last, whether the sound comes before or after the
// retraces that decide it.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "host/run/clip_sinks.h"
#include "tests/support/printed_name.h"

namespace {

using host::ClipBound;
using host::FrameBound;
using host::PartBound;
using host::TimeBound;

constexpr pc::Time second = pc::picoseconds_per_second;

TEST(ClipBounds, AreAFrameATimeOrAPart) {
    const std::pair<const char*, ClipBound> bounds[] = {
        {"0", FrameBound{0}},
        {"2120", FrameBound{2120}},
        {"12.5s", TimeBound{12 * second + second / 2}},
        {"3s", TimeBound{3 * second}},
        {"0.000000000001s", TimeBound{1}},
        {"questions", PartBound{host::questions_part}},
        {"dot_cube", PartBound{show_part_index("dot_cube") + 1}},
        {"closing_screen", PartBound{host::closing_screen_part}},
    };
    for (const auto& [text, bound] : bounds) EXPECT_EQ(host::clip_bound_of(text), bound) << text;
    for (const char* text : {"", "s", "12.5", "1.s", ".5s", "-1", "+1", "1e3s", "12.5ss",
                             "0.0000000000001s", "86401s", "dot", "Dot_cube", "intro"})
        EXPECT_EQ(host::clip_bound_of(text), std::nullopt) << text;
}

// Eleven retraces 10 ps apart: 0 to 2 the questions, 3 to 5 the first
// picture, 6 to 8 the second, 9 and 10 the closing screen.
constexpr host::RunPart parts_of_the_run[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 8, 8};

struct RangeCase {
    const char* what;
    std::optional<ClipBound> from, to;
    std::optional<std::uint64_t> first, last;  // the frames held, none for an empty clip
    std::optional<pc::Time> start, end;
    std::vector<host::PartStart> parts;
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.what;
}

class ClipRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(ClipRangeTest, HoldsTheRetracesOfItsBounds) {
    const RangeCase& c = GetParam();
    host::ClipRange range(c.from, c.to);
    std::vector<std::uint64_t> held;
    for (std::uint64_t n = 0; n < std::size(parts_of_the_run); ++n) {
        range.retrace(n, static_cast<pc::Time>(10 * n), parts_of_the_run[n]);
        if (range.holds_latest()) held.push_back(n);
    }
    std::vector<std::uint64_t> expected;
    if (c.first)
        for (std::uint64_t n = *c.first; n <= *c.last; ++n) expected.push_back(n);
    EXPECT_EQ(held, expected);
    EXPECT_EQ(range.first_frame(), c.first);
    EXPECT_EQ(range.last_frame(), c.last);
    EXPECT_EQ(range.start(), c.start);
    EXPECT_EQ(range.end(), c.end);
    EXPECT_EQ(range.parts(), c.parts);
    // Its end has come once it was past, or before it began.
    EXPECT_EQ(range.ended(), c.end.has_value() || (c.to.has_value() && !c.first));
}

INSTANTIATE_TEST_SUITE_P(
    Clips, ClipRangeTest,
    testing::Values(
        RangeCase{"the whole run", {}, {}, 0, 10, 0, {}, {{0, 0}, {1, 30}, {2, 60}, {8, 90}}},
        RangeCase{"one part", PartBound{1}, PartBound{1}, 3, 5, 30, 60, {{1, 0}}},
        RangeCase{"frames", FrameBound{4}, FrameBound{7}, 4, 7, 40, 80, {{1, 0}, {2, 20}}},
        // A time's frame is the first retrace at or after it; the end's is no longer held.
        RangeCase{"times", TimeBound{25}, TimeBound{60}, 3, 5, 30, 60, {{1, 0}}},
        RangeCase{"from the start", {}, PartBound{0}, 0, 2, 0, 30, {{0, 0}}},
        RangeCase{"to the end", PartBound{8}, {}, 9, 10, 90, {}, {{8, 0}}},
        RangeCase{"kinds mixed", TimeBound{31}, PartBound{2}, 4, 8, 40, 90, {{1, 0}, {2, 20}}},
        RangeCase{"past the end", FrameBound{11}, {}, {}, {}, {}, {}, {}},
        RangeCase{"ended before it began", PartBound{2}, FrameBound{4}, {}, {}, {}, {}, {}}),
    test_support::printed_name);

TEST(ClipBounds, OfOneKindAreInOrder) {
    EXPECT_TRUE(host::in_order(FrameBound{5}, FrameBound{5}));
    EXPECT_FALSE(host::in_order(FrameBound{6}, FrameBound{5}));
    EXPECT_TRUE(host::in_order(PartBound{3}, PartBound{3}));
    EXPECT_FALSE(host::in_order(PartBound{4}, PartBound{3}));
    EXPECT_FALSE(host::in_order(TimeBound{second}, TimeBound{second}));
    EXPECT_TRUE(host::in_order(TimeBound{second}, FrameBound{0})) << "known only as the run goes";
}

struct Collect final : pc::SoundSink {
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t numerator,
                 std::int64_t) override {
        EXPECT_EQ(numerator, 48'000);
        got.insert(got.end(), left_right, left_right + 2 * frames);
    }
    std::vector<std::int16_t> got;
};

// Retrace k at k ms and 1 ps, 48 samples a ms; each sample pair holds its
// own number. The sound comes `lead` samples ahead of the retraces, or
// behind them, in pieces that fit neither.
class ClipSoundTest : public testing::TestWithParam<int> {};

TEST_P(ClipSoundTest, IsTheWholeRunsSamplesAtTheClipsTimes) {
    const int lead = GetParam();
    host::ClipRange range(FrameBound{1}, FrameBound{2});
    Collect out;
    host::ClipSound sound(range, out);
    std::int16_t next = 0;
    const auto sound_until = [&](int end) {
        while (next < end) {
            std::vector<std::int16_t> piece;
            for (int i = 0; i < 37 && next < end; ++i, ++next)
                piece.insert(piece.end(), {next, next});
            sound.samples(piece.data(), piece.size() / 2, 48'000, 1);
        }
    };
    for (std::uint64_t k = 0; k < 6; ++k) {
        range.retrace(k, static_cast<pc::Time>(k) * second / 1000 + 1, 0);
        sound.release();
        sound_until(static_cast<int>(k) * 48 + lead);
    }
    sound_until(400);
    sound.finish();
    // From the first sample at or after retrace 1 to the last before retrace 3.
    std::vector<std::int16_t> expected;
    for (std::int16_t n = 49; n < 145; ++n) expected.insert(expected.end(), {n, n});
    EXPECT_EQ(out.got, expected);
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipSoundTest, testing::Values(100, -100, 0));

}  // namespace
