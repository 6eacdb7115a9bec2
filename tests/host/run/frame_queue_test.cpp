// Frames shown at their moment on the playback clock: the newest due frame,
// those it overtook dropped, one shown past its refresh counted late. The
// clock's unit is the front end's (virtual time, sample frames).
#include "host/run/frame_queue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

constexpr pc::Time ms = 1'000'000'000;

// Frames 0, 1, 2, ... due every 14 ms from 14 ms on, as a 70 Hz mode's.
pc::Frame frame(std::uint64_t number) {
    pc::Frame f;
    f.number = number;
    f.time = static_cast<pc::Time>(number + 1) * 14 * ms;
    return f;
}

struct Looks {
    const char* name;
    std::vector<pc::Time> at;         // the clock at each look
    std::vector<std::int64_t> shown;  // the frame each look shows, -1 for none
    std::uint64_t dropped, late;
};

void PrintTo(const Looks& looks, std::ostream* os) {
    *os << looks.name;
}

class FrameQueueLooks : public ::testing::TestWithParam<Looks> {};

TEST_P(FrameQueueLooks, ShowTheNewestDueFrame) {
    const Looks& c = GetParam();
    host::FrameQueue queue;
    for (std::uint64_t n = 0; n < 4; ++n) queue.push(frame(n), frame(n).time);
    std::vector<std::int64_t> shown;
    for (pc::Time at : c.at) {
        const auto due = queue.take_due(at);
        shown.push_back(due ? static_cast<std::int64_t>(due->number) : -1);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(queue.dropped(), c.dropped);
    EXPECT_EQ(queue.late(), c.late);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, FrameQueueLooks,
    ::testing::Values(
        Looks{"EachAtItsTime", {14 * ms, 28 * ms, 42 * ms, 56 * ms}, {0, 1, 2, 3}, 0, 0},
        Looks{"NothingBeforeTheFirstIsDue", {0, 13 * ms, 14 * ms}, {-1, -1, 0}, 0, 0},
        Looks{"AFrameOnceOnly", {20 * ms, 21 * ms}, {0, -1}, 0, 0},
        // A stall: at 45 ms frames 0, 1 and 2 are due; 2 is shown.
        Looks{"AStallDropsTheOvertaken", {45 * ms, 56 * ms}, {2, 3}, 2, 0},
        // The last frame has no successor yet: shown after its refresh is late.
        Looks{"TheNewestPastItsRefreshIsLate",
              {14 * ms, 28 * ms, 42 * ms, 71 * ms},
              {0, 1, 2, 3},
              0,
              1},
        Looks{
            "WithinItsRefreshIsOnTime", {14 * ms, 28 * ms, 42 * ms, 70 * ms}, {0, 1, 2, 3}, 0, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(FrameQueue, SaysWhenTheNextFrameIsDue) {
    host::FrameQueue queue;
    EXPECT_EQ(queue.next_due(), pc::never);
    EXPECT_TRUE(queue.empty());
    queue.push(frame(0), frame(0).time);
    queue.push(frame(1), frame(1).time);
    EXPECT_EQ(queue.next_due(), 14 * ms);
    queue.take_due(14 * ms);
    EXPECT_EQ(queue.next_due(), 28 * ms);
}

// The page's clock counts sample frames: frames due on it, 441 apart (10 ms
// at 44.1 kHz), are shown and judged late in that unit.
TEST(FrameQueue, TakesTheClocksOwnUnit) {
    host::FrameQueue queue;
    for (std::uint64_t n = 0; n < 3; ++n) queue.push(frame(n), static_cast<std::int64_t>(441 * n));
    EXPECT_EQ(queue.take_due(440)->number, 0u);
    EXPECT_FALSE(queue.take_due(440));
    EXPECT_EQ(queue.take_due(441)->number, 1u);
    EXPECT_EQ(queue.take_due(882 + 442)->number, 2u);
    EXPECT_EQ(queue.late(), 1u);
}

TEST(FrameQueue, TheFirstFrameHasNoRefreshToBeLateBy) {
    host::FrameQueue queue;
    queue.push(frame(0), frame(0).time);
    EXPECT_EQ(queue.take_due(1000 * ms)->number, 0u);
    EXPECT_EQ(queue.late(), 0u);
}

}  // namespace
