// Frames shown at their time on the playback clock: the newest due frame,
// those it overtook dropped, one shown past its refresh counted late.
#include "host/window/frame_queue.h"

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
    for (std::uint64_t n = 0; n < 4; ++n) queue.push(frame(n));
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
    queue.push(frame(0));
    queue.push(frame(1));
    EXPECT_EQ(queue.next_due(), 14 * ms);
    queue.take_due(14 * ms);
    EXPECT_EQ(queue.next_due(), 28 * ms);
}

}  // namespace
