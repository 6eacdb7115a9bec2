// The launcher executable under faults: what the user sees, the exit code,
// the terminal, and what is left on the drive.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "tests/faults/fault_rig.h"
#include "tests/faults/started_program.h"
#include "tests/support/support.h"

#ifdef KRV_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::StartedProgram;
using test_support::TempFolder;
using namespace fault_rig;

const std::vector<std::string> sdl_dummies = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

TEST(Faults, WithoutTheShowTheClosingMessageFollowsTheDialogue) {
    TempFolder drive;
    const RunResult result = test_support::run(
        launcher(), {"--headless", "--keys", "Y2", "--drive", drive.path().string()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "launcher: the show did not run: KRV_LA.000 is not in " +
                              drive.path().string() + "\n");
    EXPECT_TRUE(result.out.ends_with(
        "220h\nOMB 1994 - <<<Late Again>>> - our entry for the Overdue Party '94\n\n" +
        std::string(closing_line)))
        << result.out;
    EXPECT_TRUE(drive.files().empty());
}

TEST(Faults, WithoutASoundDeviceTheIntroRunsSilently) {
    TempFolder drive;
    const RunResult result =
        test_support::run(launcher(), {"--keys", "Y2x", "--drive", drive.path().string()}, "",
                          {{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=krv_no_such_driver"}, {}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(result.err.starts_with("launcher: no sound device (")) << result.err;
    EXPECT_NE(result.err.find("); the intro runs silently\n"), std::string::npos) << result.err;
    EXPECT_EQ(lines(result.err), 2u) << "and the line about the missing show: " << result.err;
    EXPECT_TRUE(result.out.ends_with(closing_line)) << result.out;
    EXPECT_TRUE(drive.files().empty());
}

// Without a display the run is recorded; stopped, it leaves no recording.
TEST(Faults, WithoutADisplayARecordingStoppedLeavesNothing) {
    TempFolder drive, here;
    copy_show(drive.path());
    StartedProgram launched(launcher(), {"--keys", "Y2", "--drive", drive.path().string()}, -1,
                            {{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, here.path()});
    ASSERT_TRUE(launched.wait_for_text(show_started));
    launched.send(SIGTERM);
    const RunResult result = launched.wait();
    EXPECT_EQ(result.exit_code, 128 + SIGTERM);
    EXPECT_TRUE(result.err.starts_with("launcher: no display (")) << result.err;
    EXPECT_NE(result.err.find("recording to intro.mp4 instead\n"), std::string::npos) << result.err;
    EXPECT_TRUE(result.err.ends_with(signal_message)) << result.err;
    EXPECT_EQ(lines(result.err), 2u) << result.err;
    EXPECT_TRUE(here.files().empty()) << here.files().front();
    EXPECT_EQ(drive.files(), std::vector<std::string>{"KRV_LA.000"});
}

struct StopCase {
    const char* what;
    int signal_number;
    bool in_the_show;
};

class StopSignalTest : public testing::TestWithParam<StopCase> {};

TEST_P(StopSignalTest, EndsCleanlyWithOneMessage) {
    const StopCase& c = GetParam();
    TempFolder drive;
    copy_show(drive.path());
    Terminal terminal;
    std::optional<StartedProgram> launched;
    if (c.in_the_show) {
        // A window paced in real time, the keys from a script.
        launched.emplace(launcher(),
                         std::vector<std::string>{"--keys", "Y2", "--drive", drive.path().string()},
                         terminal.fd(), test_support::RunSetting{sdl_dummies, {}});
        ASSERT_TRUE(launched->wait_for_text(show_started));
        std::this_thread::sleep_for(std::chrono::seconds(1));
    } else {
        // Keys from the terminal: the launcher waits at the first question.
        launched.emplace(launcher(),
                         std::vector<std::string>{"--headless", "--drive", drive.path().string()},
                         terminal.fd(), test_support::RunSetting{});
        ASSERT_TRUE(launched->wait_for_text("[Y/N]: "));
        EXPECT_TRUE(terminal.raw()) << "keys come one by one, without echo";
    }
    launched->send(c.signal_number);
    const RunResult result = launched->wait();
    EXPECT_EQ(result.exit_code, 128 + c.signal_number);
    EXPECT_EQ(result.err, signal_message);
    EXPECT_FALSE(result.out.ends_with(closing_line));
    EXPECT_TRUE(terminal.as_it_was());
    EXPECT_EQ(drive.files(), std::vector<std::string>{"KRV_LA.000"});
}

INSTANTIATE_TEST_SUITE_P(Faults, StopSignalTest,
                         testing::Values(StopCase{"InterruptInTheDialogue", SIGINT, false},
                                         StopCase{"TerminateInTheDialogue", SIGTERM, false},
                                         StopCase{"InterruptInTheShow", SIGINT, true},
                                         StopCase{"TerminateInTheShow", SIGTERM, true}),
                         [](const auto& test) { return std::string(test.param.what); });

#ifdef KRV_HAVE_X11
// Asks every top-level window titled `title` to close, as a window manager
// does for the close button: a WM_DELETE_WINDOW message. False if none is there.
bool close_windows(Display* display, const char* title) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned i = 0; i < count; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name != nullptr) {
            if (std::strcmp(name, title) == 0) {
                XEvent event{};
                event.xclient.type = ClientMessage;
                event.xclient.window = children[i];
                event.xclient.message_type = protocols;
                event.xclient.format = 32;
                event.xclient.data.l[0] = static_cast<long>(delete_window);
                event.xclient.data.l[1] = CurrentTime;
                XSendEvent(display, children[i], False, NoEventMask, &event);
                found = true;
            }
            XFree(name);
        }
    }
    if (children != nullptr) XFree(children);
    XFlush(display);
    return found;
}
#endif

// Closing the window in the middle of the show ends the run as the user
// wants: no message, exit code 0, nothing left behind.
TEST(Faults, ClosingTheWindowInTheShowEndsTheRun) {
#ifndef KRV_HAVE_X11
    GTEST_SKIP() << "built without the X11 client library";
#else
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian: xvfb)";
    // The X server picks a free display and writes its number on stdout.
    StartedProgram server("/usr/bin/Xvfb",
                          {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
                          -1, {});
    ASSERT_TRUE(server.wait_for_text("\n", 30)) << "Xvfb did not start";
    TempFolder drive;
    copy_show(drive.path());
    const std::string number = server.out_so_far();
    const std::string display_name = ":" + number.substr(0, number.find('\n'));
    Display* display = XOpenDisplay(display_name.c_str());
    ASSERT_NE(display, nullptr);
    Terminal terminal;
    StartedProgram launched(
        launcher(), {"--keys", "Y2", "--drive", drive.path().string()}, terminal.fd(),
        {{"DISPLAY=" + display_name, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
          // SDL's X11 video leaves its D-Bus connection to the end of
          // the process, which a sanitized build reports as a leak.
          "ASAN_OPTIONS=detect_leaks=0"},
         {}});
    ASSERT_TRUE(launched.wait_for_text(show_started));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(close_windows(display, "<<<Late Again>>> by OMB"));
    const RunResult result = launched.wait();
    XCloseDisplay(display);
    server.send(SIGTERM);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(result.out.ends_with(closing_line));
    EXPECT_TRUE(terminal.as_it_was());
    EXPECT_EQ(drive.files(), std::vector<std::string>{"KRV_LA.000"});
#endif
}

}  // namespace
