// The window's inspector, on the launcher executable in a real window under
// Xvfb: Pause holds the picture where it is and the keys go to the inspector
// (F12 saves the frame on the screen, Right steps to the next one, I shows
// the overlay); Pause again lets the intro go on, and the run's frames and
// sound are those of a run that never paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/started_program.h"
#include "tests/support/support.h"

#ifdef KRV_HAVE_X11
#include <X11/keysym.h>

#include "tests/support/x_server.h"
#endif

namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

#ifdef KRV_HAVE_X11
constexpr char window_title[] = "<<<Late Again>>> by OMB";

// The screenshots that F12 saved into `folder`, by name.
std::vector<std::string> screenshots(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("late_again_"))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Waits until `count` screenshots are there.
bool wait_for_screenshots(const fs::path& folder, std::size_t count) {
    for (int i = 0; i < 500 && screenshots(folder).size() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return screenshots(folder).size() >= count;
}

std::uint64_t frame_of(const std::string& screenshot) {
    return std::stoull(screenshot.substr(std::string("late_again_").size(), 6));
}
#endif

TEST(WindowInspector, PausesStepsAndGoesOnAsIfNeverPaused) {
#ifndef KRV_HAVE_X11
    GTEST_SKIP() << "built without the X11 client library";
#else
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian: xvfb)";
    test_support::XServer x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    TempFolder drive, here, straight;
    fs::copy_file(test_support::bin_folder() / "KRV_LA.000", drive.path() / "KRV_LA.000");
    const fs::path launcher = test_support::bin_folder() / "launcher";

    test_support::StartedProgram launched(launcher,
                                          {"--keys", "Y2", "--drive", drive.path().string(),
                                           "--wav", (here.path() / "paused.wav").string()},
                                          -1, {x.environment(), here.path()});
    ASSERT_TRUE(launched.wait_for_text("220h\n"));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto windows = x.windows(window_title);
    ASSERT_FALSE(windows.empty());
    const Window window = windows.front();

    x.type(window, {XK_Pause});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    x.type(window, {XK_F12});
    ASSERT_TRUE(wait_for_screenshots(here.path(), 1));
    // Held, the picture stays: a second look is the same frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x.type(window, {XK_I});
    x.type(window, {XK_F12});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(screenshots(here.path()).size(), 1u) << "a held picture is the same frame";
    // Right: the next frame; twice more, then beyond what the PC has computed.
    x.type(window, {XK_Right});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    x.type(window, {XK_F12});
    ASSERT_TRUE(wait_for_screenshots(here.path(), 2)) << launched.err_so_far();
    x.type(window, {XK_Next});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x.type(window, {XK_F12});
    ASSERT_TRUE(wait_for_screenshots(here.path(), 3));
    const std::vector<std::string> shots = screenshots(here.path());
    const std::uint64_t held = frame_of(shots[0]);
    EXPECT_EQ(frame_of(shots[1]), held + 1);
    EXPECT_GE(frame_of(shots[2]), held + 1 + 57) << "a second on: 58 or 71 frames";
    EXPECT_LE(frame_of(shots[2]), held + 1 + 72);
    // Keys typed while held never reached the PC: the intro goes on to its end.
    x.type(window, {XK_Pause});
    ASSERT_TRUE(launched.wait_for_text("Only Release!", 180));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    x.type(window, {XK_space});
    const test_support::RunResult result = launched.wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;

    // The same frames (as F12 saved them) and sound as a run that never paused.
    std::vector<std::string> arguments = {"--headless",
                                          "--keys",
                                          "Y2",
                                          "--drive",
                                          drive.path().string(),
                                          "--wav",
                                          (straight.path() / "straight.wav").string()};
    for (const std::string& shot : shots)
        arguments.insert(arguments.end(), {"--screenshot", std::to_string(frame_of(shot)) + ":" +
                                                               (straight.path() / shot).string()});
    const test_support::RunResult headless = test_support::run(launcher, arguments);
    ASSERT_EQ(headless.exit_code, 0) << headless.err;
    for (const std::string& shot : shots)
        EXPECT_EQ(test_support::content_of(here.path() / shot),
                  test_support::content_of(straight.path() / shot))
            << shot;
    // The window keeps the closing screen until the key, so its sound goes on
    // where the straight run's ends with the resampler's last taps (its last
    // 64 frames and less).
    const std::string paused = test_support::content_of(here.path() / "paused.wav");
    const std::string unpaused = test_support::content_of(straight.path() / "straight.wav");
    constexpr std::size_t header = 44, last_taps = 64 * 4;
    ASSERT_GT(unpaused.size(), header + last_taps);
    ASSERT_GE(paused.size(), unpaused.size());
    const std::size_t compared = unpaused.size() - header - last_taps;
    EXPECT_TRUE(paused.compare(header, compared, unpaused, header, compared) == 0)
        << "the sound of a run paused and stepped is that of a straight run";
#endif
}

}  // namespace
