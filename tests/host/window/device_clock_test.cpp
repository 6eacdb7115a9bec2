// The device's clock against fake pulls and wall times: it follows steady
// pulls, rides out a burst of pulls without leaping, stands still while the
// sound runs dry, and never runs backwards.
#include "host/window/device_clock.h"

#include <gtest/gtest.h>

namespace {

using Clock = host::DeviceClock::Clock;
constexpr int rate_hz = 48'000;
constexpr int pull = 1024;  // frames, about 21.3 ms
constexpr pc::Time pull_ps = pc::periods_to_ps(pull, rate_hz);
constexpr pc::Time ms = 1'000'000'000;

Clock::time_point at_ps(pc::Time t) {
    return Clock::time_point{} + std::chrono::nanoseconds(t / 1000) + std::chrono::hours(1);
}

class DeviceClockTest : public ::testing::Test {
  protected:
    host::DeviceClock clock{rate_hz};
    pc::Time wall = 0;
    pc::Time last = 0;

    // Reads the clock every millisecond for `duration`, pulling a full pull
    // every `pull_every` of wall time (never when 0); checks that it never
    // goes back nor leaps by more than `most_per_ms` in a millisecond.
    void run(pc::Time duration, pc::Time pull_every, std::uint64_t frames = pull,
             pc::Time most_per_ms = 2 * ms) {
        for (pc::Time t = 0; t < duration; t += ms) {
            if (pull_every != 0 && t % pull_every == 0) clock.pulled(frames, at_ps(wall));
            const pc::Time now = clock.now_ps(at_ps(wall));
            EXPECT_GE(now, last) << "at " << wall / ms << " ms";
            EXPECT_LE(now - last, most_per_ms) << "at " << wall / ms << " ms";
            last = now;
            wall += ms;
        }
    }
};

TEST_F(DeviceClockTest, StandsAtZeroBeforeTheFirstPull) {
    EXPECT_EQ(clock.now_ps(at_ps(0)), 0);
    EXPECT_EQ(clock.now_ps(at_ps(50 * ms)), 0);
}

TEST_F(DeviceClockTest, FollowsSteadyPullsWithTheWallClock) {
    // A pull every 21 ms is a little faster than the sound plays: the clock
    // keeps within a pull of the frames taken.
    run(2000 * ms, 21 * ms);
    const pc::Time taken_ps = pc::periods_to_ps(96 * pull, rate_hz);
    EXPECT_GT(last, taken_ps - 2 * pull_ps);
    EXPECT_LE(last, taken_ps);
}

TEST_F(DeviceClockTest, ABurstOfPullsIsMadeUpWithoutALeap) {
    // Four pulls at once, as a sound server filling its buffer takes them,
    // then steady pulls: no millisecond moves the clock by much more than one.
    clock.pulled(pull, at_ps(0));
    clock.pulled(pull, at_ps(0));
    clock.pulled(pull, at_ps(0));
    run(1500 * ms, 21 * ms, pull, ms + ms / 5);
    // Made up within a few times the catch-up time.
    const pc::Time taken_ps = pc::periods_to_ps((3 + 72) * pull, rate_hz);
    EXPECT_GT(last, taken_ps - 2 * pull_ps);
}

TEST_F(DeviceClockTest, StandsStillWhileTheSoundRunsDry) {
    run(200 * ms, 20 * ms);
    const pc::Time all_taken = pc::periods_to_ps(10 * pull, rate_hz);
    // The device pulls but gets nothing: the clock goes no further than
    // what was taken.
    run(300 * ms, 20 * ms, 0);
    EXPECT_LE(last, all_taken);
    EXPECT_GT(last, all_taken - ms);
}

TEST_F(DeviceClockTest, CatchesUpAtOnceAfterALongStall) {
    run(100 * ms, 20 * ms);
    // The reader looks away for a second while the device plays on.
    wall += 1000 * ms;
    for (int i = 0; i < 50; ++i) clock.pulled(pull, at_ps(wall - 1000 * ms + i * 20 * ms));
    const pc::Time now = clock.now_ps(at_ps(wall));
    // The last pull, 20 ms ago, has played 960 of its frames.
    EXPECT_EQ(now, pc::periods_to_ps(5 * pull + 49 * pull + 960, rate_hz));
}

}  // namespace
