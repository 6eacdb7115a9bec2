// The window's inspector, on the launcher executable in a real window under
// Xvfb: Pause holds the picture where it is and the keys go to the inspector
// (F12 saves the frame on the screen, Right steps to the next one, I shows
// the overlay); Pause again lets the intro go on, and the run's frames and
// sound are those of a run that never paused. Left, PageUp and Home step
// back: the run starts again and replays, with the answers typed into the
// window at their times, to a frame that is the one first shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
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

// Types `keys` and F12, and moves the screenshot that it saves into `shots`;
// returns its frame, or none when none came.
std::optional<std::uint64_t> take_shot(const test_support::XServer& x, Window window,
                                       const std::vector<KeySym>& keys, const fs::path& here,
                                       const fs::path& shots) {
    for (const KeySym key : keys) {
        x.type(window, {key});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    x.type(window, {XK_F12});
    if (!wait_for_screenshots(here, 1)) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // written whole
    const std::string name = screenshots(here).front();
    // Numbered in order, since a frame shown twice has one name.
    const auto taken = std::distance(fs::directory_iterator(shots), fs::directory_iterator());
    fs::rename(here / name, shots / (std::to_string(taken) + "_" + name));
    const std::uint64_t frame = frame_of(name);
    return frame;
}
#endif

// A display of its own and a drive with the show, for each case; `here` is
// the launcher's current folder, where F12 saves.
class WindowInspector : public testing::Test {
  protected:
    void SetUp() override {
#ifndef KRV_HAVE_X11
        GTEST_SKIP() << "built without the X11 client library";
#else
        if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian: xvfb)";
        x_.emplace();
        ASSERT_TRUE(x_->running()) << "Xvfb did not start";
        fs::copy_file(test_support::bin_folder() / "KRV_LA.000", drive_.path() / "KRV_LA.000");
#endif
    }

#ifdef KRV_HAVE_X11
    std::optional<test_support::XServer> x_;
#endif
    TempFolder drive_, here_;
};

TEST_F(WindowInspector, PausesStepsAndGoesOnAsIfNeverPaused) {
#ifdef KRV_HAVE_X11
    const test_support::XServer& x = *x_;
    const TempFolder &drive = drive_, &here = here_;
    TempFolder straight;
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
    // A run that writes a file does not step back: it says so, and the WAV
    // file below is still that of a straight run.
    x.type(window, {XK_Left});
    for (int i = 0; i < 100 && launched.err_so_far().find("no step back") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(launched.err_so_far().find("launcher: no step back: the run writes files"),
              std::string::npos)
        << launched.err_so_far();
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

TEST_F(WindowInspector, StepsBackToTheFramesItShowedBefore) {
#ifdef KRV_HAVE_X11
    const test_support::XServer& x = *x_;
    const TempFolder &drive = drive_, &here = here_;
    TempFolder shots;
    test_support::StartedProgram launched(test_support::bin_folder() / "launcher",
                                          {"--drive", drive.path().string()}, -1,
                                          {x.environment(), here.path()});
    // The answers come from the window's keys, whenever they are typed.
    ASSERT_TRUE(launched.wait_for_text("[Y/N]: ")) << launched.err_so_far();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto windows = x.windows(window_title);
    ASSERT_FALSE(windows.empty());
    const Window window = windows.front();
    x.type(window, {XK_y});
    ASSERT_TRUE(launched.wait_for_text("[1-6]: "));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    x.type(window, {XK_2});
    ASSERT_TRUE(launched.wait_for_text("220h\n"));
    std::this_thread::sleep_for(std::chrono::seconds(3));

    // Held in the title pictures: a frame and the next.
    const auto held = take_shot(x, window, {XK_Pause}, here.path(), shots.path());
    ASSERT_TRUE(held) << launched.err_so_far();
    const auto next = take_shot(x, window, {XK_Right}, here.path(), shots.path());
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, *held + 1);
    // Back one, a second back and to the start of the part; then on one again.
    const auto back = take_shot(x, window, {XK_Left}, here.path(), shots.path());
    ASSERT_TRUE(back) << launched.err_so_far();
    EXPECT_EQ(*back, *held);
    const auto second_back = take_shot(x, window, {XK_Prior}, here.path(), shots.path());
    ASSERT_TRUE(second_back) << launched.err_so_far();
    EXPECT_GE(*second_back, *held - 71) << "a second back: 58 or 71 frames";
    EXPECT_LE(*second_back, *held - 57);
    const auto part_start = take_shot(x, window, {XK_Home}, here.path(), shots.path());
    ASSERT_TRUE(part_start) << launched.err_so_far();
    EXPECT_LT(*part_start, *second_back);
    const auto after_start = take_shot(x, window, {XK_Right}, here.path(), shots.path());
    ASSERT_TRUE(after_start);
    EXPECT_EQ(*after_start, *part_start + 1);
    const auto forward_again = take_shot(x, window, {XK_Next}, here.path(), shots.path());
    ASSERT_TRUE(forward_again);

    // Going on, the intro plays as ever; Ctrl+F9 ends it.
    x.type(window, {XK_Pause});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    x.type(window, {XK_Control_L, XK_F9});
    const test_support::RunResult result = launched.wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err.find("no step back"), std::string::npos) << result.err;
    // The dialogue is printed once, however often the run started again.
    EXPECT_EQ(result.out.find("[Y/N]"), result.out.rfind("[Y/N]")) << result.out;

    // The frame held and the same frame after a step back are one picture.
    std::map<std::uint64_t, std::string> pictures;
    int shown_again = 0;
    for (const auto& entry : fs::directory_iterator(shots.path())) {
        const std::string name = entry.path().filename().string();
        const std::uint64_t frame = frame_of(name.substr(name.find('_') + 1));
        const std::string content = test_support::content_of(entry.path());
        const auto [seen, first] = pictures.emplace(frame, content);
        if (first) continue;
        ++shown_again;
        EXPECT_TRUE(seen->second == content) << "frame " << frame << " differs";
    }
    EXPECT_GE(shown_again, 1);
#endif
}

}  // namespace
