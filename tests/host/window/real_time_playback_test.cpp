// Real-time playback against a fake clock that moves only when the playback
// sleeps: how far the PC may run ahead, when frames are shown, that host
// keys are looked after while it holds, and, on the launcher itself, that
// the dialogue runs just in time while the show runs ahead.
#include "host/window/real_time_playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/run/built_show.h"
#include "host/run/key_input.h"
#include "host/run/stop_signals.h"
#include "launcher/entry.h"
#include "pc/machine.h"
#include "tests/support/support.h"

namespace {

constexpr pc::Time ms = 1'000'000'000;
// A sound device that takes little at a time: just in time is the margin, 30 ms.
const host::Pacing pace{500 * ms, host::SoundDevice{}};

class FakeClock final : public host::PlaybackClock {
  public:
    pc::Time now_ps() const override { return now; }
    pc::Time now = 0;
};

struct Shown {
    std::uint64_t number;
    pc::Time clock;
};

class Playback : public ::testing::Test {
  protected:
    host::RealTimePlayback playback{
        clock,
        nullptr,
        pace,
        [this](const pc::Frame& f) {
            shown.push_back({f.number, clock.now});
        },
        [this] {
            ++looks;
            if (looks == quit_at_look) throw host::StopRun{0};
        },
        [this](std::chrono::nanoseconds wait) { clock.now += wait.count() * 1000; }};
    FakeClock clock;
    std::vector<Shown> shown;
    int looks = 0;
    int quit_at_look = -1;

    // Frames every 14 ms from 14 ms on.
    void frames(int count) {
        for (int n = 0; n < count; ++n) {
            pc::Frame f;
            f.number = static_cast<std::uint64_t>(n);
            f.time = (n + 1) * 14 * ms;
            playback.frame(f);
        }
    }
};

TEST_F(Playback, WhileNoProgramWaitsThePcRunsAheadByTheBuffer) {
    playback.keep_pace(400 * ms);
    EXPECT_EQ(clock.now, 0);  // not ahead by more than the buffer yet
    playback.keep_pace(600 * ms);
    EXPECT_GE(clock.now, 100 * ms);
    EXPECT_LT(clock.now, 101 * ms);
}

TEST_F(Playback, WhileAProgramWaitsThePcRunsJustInTime) {
    playback.program_waits();
    playback.keep_pace(600 * ms);
    EXPECT_GE(clock.now, 570 * ms);
    EXPECT_LT(clock.now, 571 * ms);
    // The wait is over once a service finds no pause.
    playback.keep_pace(1100 * ms);
    EXPECT_LT(clock.now, 601 * ms);
}

TEST_F(Playback, FramesAreShownAtTheirTimeWhileThePcIsHeld) {
    frames(10);
    playback.keep_pace(600 * ms);  // holds until 100 ms: frames 0 to 6 come due
    ASSERT_EQ(shown.size(), 7u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].number, i);
        EXPECT_EQ(shown[i].clock, static_cast<pc::Time>(i + 1) * 14 * ms);
    }
    ASSERT_TRUE(playback.on_screen());
    EXPECT_EQ(playback.on_screen()->number, 6u);
    EXPECT_FALSE(playback.trouble().any());
}

// The sound a device takes is heard its latency later: a picture is shown
// when the sound of its moment is heard, not when that sound is taken. With
// the window's sound device as it reports itself (two pulls of 1024 frames at
// 48 kHz, 43 ms), every picture is shown within 10 ms of its sound.
TEST(PlaybackInStep, EachPictureIsShownWhenItsSoundIsHeard) {
    constexpr pc::Time pull = 1024 * pc::picoseconds_per_second / 48'000;
    const host::SoundDevice device{pull, 2 * pull};
    FakeClock clock;
    std::vector<Shown> shown;
    host::RealTimePlayback playback(
        clock, nullptr, host::Pacing{500 * ms, device},
        [&](const pc::Frame& f) {
            shown.push_back({f.number, clock.now});
        },
        [] {}, [&](std::chrono::nanoseconds wait) { clock.now += wait.count() * 1000; });
    for (int n = 0; n < 30; ++n) {
        pc::Frame f;
        f.number = static_cast<std::uint64_t>(n);
        f.time = (n + 1) * 14 * ms;
        playback.frame(f);
    }
    playback.keep_pace(1000 * ms);  // holds until the clock is at 500 ms
    ASSERT_EQ(shown.size(), 30u);
    for (const Shown& s : shown) {
        const pc::Time picture = static_cast<pc::Time>(s.number + 1) * 14 * ms;
        const pc::Time heard = s.clock - device.latency_ps;
        EXPECT_GE(heard, picture) << "frame " << s.number << " shown before its sound is heard";
        EXPECT_LT(heard - picture, 10 * ms) << "frame " << s.number;
    }
}

TEST_F(Playback, HostKeysAreLookedAfterWhileThePcIsHeld) {
    quit_at_look = 3;
    EXPECT_THROW(playback.keep_pace(10'000 * ms), host::StopRun);
    EXPECT_LE(clock.now, 8 * ms);  // not ten seconds later
}

TEST_F(Playback, FinishPlaysAndShowsToTheEnd) {
    frames(10);
    playback.keep_pace(200 * ms);
    playback.finish(200 * ms);
    EXPECT_GE(clock.now, 200 * ms);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.back().clock, 140 * ms);
    EXPECT_FALSE(playback.trouble().any());
}

TEST_F(Playback, AStallDropsTheFramesItOvertookAndSaysSo) {
    frames(10);
    clock.now = 45 * ms;  // the machine was busy: frames 0 to 2 are due at once
    playback.keep_pace(600 * ms);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().number, 2u);
    EXPECT_EQ(playback.trouble().frames_dropped, 2u);
}

// The launcher on a PC, paced by the fake clock, the keys Y and 2 typed one
// second after it starts waiting for each. After every service: how far the
// PC is ahead, and whether a program waited since the one before.
TEST(PlaybackOnTheLauncher, TheDialogueRunsJustInTimeAndTheShowRunsAhead) {
    test_support::TempFolder drive;
    std::filesystem::copy_file(test_support::bin_folder() / "KRV_LA.000",
                               drive.path() / "KRV_LA.000");
    const std::string result = test_support::in_fresh_process([&] {
        pc::Machine machine(pc::PcOptions{
            .drive_folder = drive.path(), .gus_port = 0x220, .programs = host::intro_programs()});
        FakeClock clock;
        host::RealTimePlayback playback(
            clock, nullptr, pace, [](const pc::Frame&) {}, [] {},
            [&](std::chrono::nanoseconds wait) { clock.now += wait.count() * 1000; });
        host::KeyScript keys("Y2", 1000 * ms);
        bool waited = false;
        pc::Time most_ahead_waiting = 0, most_ahead_running = 0, dialogue_end = 0;
        struct Enough {};
        machine.set_wait_hook([&] {
            waited = true;
            playback.program_waits();
            keys.offer(machine);
        });
        machine.set_service(5 * ms, [&](pc::Time now) {
            playback.keep_pace(now);
            const pc::Time ahead = now - clock.now;
            if (waited) {
                most_ahead_waiting = std::max(most_ahead_waiting, ahead);
                dialogue_end = now;
            } else {
                most_ahead_running = std::max(most_ahead_running, ahead);
            }
            waited = false;
            if (dialogue_end > 0 && now > dialogue_end + 3000 * ms) throw Enough{};
        });
        machine.set_frame_sink(&playback);
        try {
            machine.run(krv_launcher_entry);
        } catch (const Enough&) {
        }
        return std::to_string(dialogue_end / ms) + " " + std::to_string(most_ahead_waiting / ms) +
               " " + std::to_string(most_ahead_running / ms) + " " +
               std::to_string(playback.trouble().frames_dropped) + " " +
               std::to_string(playback.trouble().frames_late);
    });
    unsigned long dialogue_end = 0, waiting = 0, running = 0, dropped = 0, late = 0;
    ASSERT_EQ(std::sscanf(result.c_str(), "%lu %lu %lu %lu %lu", &dialogue_end, &waiting, &running,
                          &dropped, &late),
              5)
        << result;
    EXPECT_GE(dialogue_end, 2000u);  // two keys, a second each
    EXPECT_LE(waiting, 30u);
    EXPECT_GE(running, 495u);
    EXPECT_LE(running, 500u);
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(late, 0u);
}

}  // namespace
