// The launcher executable under faults: what the user sees, the exit code,
// the terminal, and what is left on the drive.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "tests/faults/fault_rig.h"
#include "tests/support/printed_name.h"
#include "tests/support/started_program.h"
#include "tests/support/support.h"

#ifdef KRV_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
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

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.what;
}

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
    EXPECT_EQ(without_playback_line(result.err), signal_message);
    EXPECT_FALSE(result.out.ends_with(closing_line));
    EXPECT_TRUE(terminal.as_it_was());
    EXPECT_EQ(drive.files(), std::vector<std::string>{"KRV_LA.000"});
}

INSTANTIATE_TEST_SUITE_P(Faults, StopSignalTest,
                         testing::Values(StopCase{"InterruptInTheDialogue", SIGINT, false},
                                         StopCase{"TerminateInTheDialogue", SIGTERM, false},
                                         StopCase{"InterruptInTheShow", SIGINT, true},
                                         StopCase{"TerminateInTheShow", SIGTERM, true}),
                         test_support::printed_name);

#ifdef KRV_HAVE_X11
// An Xvfb server on a free display, and a client connection to it for acting
// as the user would: closing a window, typing into it.
class XServer {
  public:
    XServer()
        : server_("/usr/bin/Xvfb",
                  {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"}, -1, {}) {
        // The server picks a free display and writes its number on stdout
        // (on stderr it complains about each display that is taken).
        if (!server_.wait_for_out("\n", 30)) return;
        const std::string number = server_.out_so_far();
        name_ = ":" + number.substr(0, number.find('\n'));
        display_ = XOpenDisplay(name_.c_str());
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() {
        if (display_ != nullptr) XCloseDisplay(display_);
        server_.send(SIGTERM);
    }
    bool running() const { return display_ != nullptr; }
    // The launcher's environment for a window on this server.
    std::vector<std::string> environment() const {
        return {"DISPLAY=" + name_, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
                // SDL's X11 video leaves its D-Bus connection to the end of
                // the process, which a sanitized build reports as a leak.
                "ASAN_OPTIONS=detect_leaks=0"};
    }

    // The top-level windows titled `title`.
    std::vector<Window> windows(const char* title) const {
        std::vector<Window> found;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count; ++i) {
            char* name = nullptr;
            if (XFetchName(display_, children[i], &name) && name != nullptr) {
                if (std::strcmp(name, title) == 0) found.push_back(children[i]);
                XFree(name);
            }
        }
        if (children != nullptr) XFree(children);
        return found;
    }

    // Asks each window to close, as a window manager does for the close
    // button: a WM_DELETE_WINDOW message. False if there is none.
    bool close(const std::vector<Window>& targets) const {
        for (Window w : targets) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = w;
            event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] =
                static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display_, w, False, NoEventMask, &event);
        }
        XFlush(display_);
        return !targets.empty();
    }

    // Gives the keys that type `a` and `b` each other's characters, as
    // another layout has them (the German Y and Z).
    void swap_keys(KeySym a, KeySym b) const {
        const KeyCode codes[] = {XKeysymToKeycode(display_, a), XKeysymToKeycode(display_, b)};
        int per_code = 0;
        KeySym* a_syms = XGetKeyboardMapping(display_, codes[0], 1, &per_code);
        KeySym* b_syms = XGetKeyboardMapping(display_, codes[1], 1, &per_code);
        XChangeKeyboardMapping(display_, codes[0], per_code, b_syms, 1);
        XChangeKeyboardMapping(display_, codes[1], per_code, a_syms, 1);
        XFree(a_syms);
        XFree(b_syms);
        XSync(display_, False);
    }

    // Presses the keys in order, then lets them go in reverse order.
    void type(Window target, const std::vector<KeySym>& chord) const {
        for (std::size_t i = 0; i < 2 * chord.size(); ++i) {
            const bool press = i < chord.size();
            const KeySym key = press ? chord[i] : chord[2 * chord.size() - 1 - i];
            XEvent event{};
            event.xkey.type = press ? KeyPress : KeyRelease;
            event.xkey.display = display_;
            event.xkey.window = target;
            event.xkey.root = DefaultRootWindow(display_);
            event.xkey.keycode = XKeysymToKeycode(display_, key);
            event.xkey.same_screen = True;
            XSendEvent(display_, target, True, press ? KeyPressMask : KeyReleaseMask, &event);
        }
        XFlush(display_);
    }

  private:
    StartedProgram server_;
    std::string name_;
    Display* display_ = nullptr;
};

constexpr char window_title[] = "<<<Late Again>>> by OMB";
#endif

// Closing the window in the middle of the show ends the run as the user
// wants: no message, exit code 0, nothing left behind.
TEST(Faults, ClosingTheWindowInTheShowEndsTheRun) {
#ifndef KRV_HAVE_X11
    GTEST_SKIP() << "built without the X11 client library";
#else
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian: xvfb)";
    XServer x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    TempFolder drive;
    copy_show(drive.path());
    Terminal terminal;
    StartedProgram launched(launcher(), {"--keys", "Y2", "--drive", drive.path().string()},
                            terminal.fd(), {x.environment(), {}});
    ASSERT_TRUE(launched.wait_for_text(show_started));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(x.close(x.windows(window_title)));
    const RunResult result = launched.wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(without_playback_line(result.err), "");
    EXPECT_FALSE(result.out.ends_with(closing_line));
    EXPECT_TRUE(terminal.as_it_was());
    EXPECT_EQ(drive.files(), std::vector<std::string>{"KRV_LA.000"});
#endif
}

// On a German keyboard the key labelled Y sits where the PC's keyboard has Z:
// the window answers by the character typed, so the launcher gets its Y.
TEST(Faults, TheWindowTakesTheAnswersByTheCharacterTyped) {
#ifndef KRV_HAVE_X11
    GTEST_SKIP() << "built without the X11 client library";
#else
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian: xvfb)";
    XServer x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    TempFolder drive;  // no show: the closing text follows the dialogue
    StartedProgram launched(launcher(), {"--drive", drive.path().string()}, -1,
                            {x.environment(), {}});
    ASSERT_TRUE(launched.wait_for_text("[Y/N]: "));
    std::vector<Window> window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        window = x.windows(window_title);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(window.size(), 1u);
    // The layout changes under the running window, as SDL learns it.
    x.swap_keys(XK_y, XK_z);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    x.type(window[0], {XK_y});  // the key in the place of the PC's Z
    EXPECT_TRUE(launched.wait_for_text("What port", 10)) << launched.out_so_far();
    x.type(window[0], {XK_2});
    const std::string closing_text(closing_line, std::strlen(closing_line) - 1);
    ASSERT_TRUE(launched.wait_for_text(closing_text, 20)) << launched.out_so_far();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x.type(window[0], {XK_x});
    const RunResult result = launched.wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find("220h"), std::string::npos) << result.out;
#endif
}

// At the closing screen the host keys keep their meaning and a modifier alone
// does nothing; a key for the PC ends the run. F12 saves a 4:3 picture, or,
// where the folder cannot be written, says so in one line and the run goes on.
class ClosingScreenTest : public testing::TestWithParam<bool> {};

TEST_P(ClosingScreenTest, OnlyAKeyForThePcEndsIt) {
#ifndef KRV_HAVE_X11
    GTEST_SKIP() << "built without the X11 client library";
#else
    const bool writable = GetParam();
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian: xvfb)";
    TempFolder drive, here;
    std::optional<Tmpfs> read_only;
    if (!writable) {
        read_only.emplace(here.path(), "size=1m");
        if (!read_only->mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << read_only->reason();
        ASSERT_TRUE(read_only->make_read_only());
    }
    XServer x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    StartedProgram launched(launcher(), {"--keys", "Y2", "--drive", drive.path().string()}, -1,
                            {x.environment(), here.path()});
    // The closing line's end comes when the run ends.
    const std::string closing_text(closing_line, std::strlen(closing_line) - 1);
    ASSERT_TRUE(launched.wait_for_text(closing_text));
    std::vector<Window> window;
    while (window.empty() && launched.wait_for_text(closing_text, 0.1))
        window = x.windows(window_title);
    ASSERT_EQ(window.size(), 1u);
    const std::string saved = writable ? "launcher: screenshot " : "launcher: no screenshot: ";
    const std::vector<std::vector<KeySym> > host_keys = {
        {XK_F11},       {XK_F11},   {XK_Alt_L, XK_Return}, {XK_Alt_L, XK_Return}, {XK_Shift_L},
        {XK_Control_L}, {XK_Alt_L}, {XK_Super_L},          {XK_Shift_R},          {XK_Control_R},
        {XK_Alt_R},     {XK_F12}};
    for (const auto& chord : host_keys) {
        x.type(window[0], chord);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(launched.wait_for_text(saved, 10)) << "the run ended before F12";
    // One more F12 and its line show that the run is still there.
    x.type(window[0], {XK_F12});
    for (int i = 0;
         i < 100 && launched.err_so_far().find(saved) == launched.err_so_far().rfind(saved); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    x.type(window[0], {XK_x});
    const RunResult result = launched.wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // Two lines of F12, and the one about the missing show.
    EXPECT_EQ(lines(without_playback_line(result.err)), 3u) << result.err;
    std::size_t f12_lines = 0;
    for (std::size_t at = 0; (at = result.err.find(saved, at)) != std::string::npos; ++at)
        ++f12_lines;
    EXPECT_EQ(f12_lines, 2u) << result.err;
    EXPECT_EQ(here.files().size(), writable ? 2u : 0u);
    for (const std::string& name : here.files()) {
        // The PNG header: its size, then 8-bit RGB.
        const std::string png = content_of(here.path() / name);
        ASSERT_GT(png.size(), 26u);
        const auto be32 = [&](std::size_t at) {
            return std::uint32_t{static_cast<unsigned char>(png[at])} << 24 |
                   std::uint32_t{static_cast<unsigned char>(png[at + 1])} << 16 |
                   std::uint32_t{static_cast<unsigned char>(png[at + 2])} << 8 |
                   static_cast<unsigned char>(png[at + 3]);
        };
        EXPECT_EQ(be32(16), 1280u) << name;
        EXPECT_EQ(be32(20), 960u) << name;
        EXPECT_EQ(png[25], 2) << name << " is RGB";
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Faults, ClosingScreenTest, testing::Values(true, false),
                         [](const auto& test) {
                             return std::string(test.param ? "WritableFolder" : "ReadOnlyFolder");
                         });

// A display that cannot be opened is no display, even where SDL would fall
// back to a driver that shows nothing; asked for such a driver, a run never
// waits for keys that cannot come.
struct DisplayCase {
    const char* what;
    std::vector<std::string> environment;
    bool records;
};

void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << c.what;
}

class DisplayTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTest, NeverWaitsForKeysThatCannotCome) {
    const DisplayCase& c = GetParam();
    TempFolder drive, here;
    // SDL's video drivers leave what they load to the end of the process,
    // which a sanitized build reports as leaks.
    std::vector<std::string> environment = c.environment;
    environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    // A hang ends with timeout's exit code 124.
    const RunResult result = test_support::run(
        "/usr/bin/timeout",
        {"60", launcher().string(), "--keys", "Y2", "--drive", drive.path().string()}, "",
        {environment, here.path()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(result.out.ends_with(closing_line)) << result.out;
    // (SDL's drivers may print lines of their own.)
    EXPECT_EQ(result.err.find("launcher: no display (") != std::string::npos, c.records)
        << result.err;
    EXPECT_EQ(here.files(),
              c.records ? std::vector<std::string>{"intro.mp4"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DisplayTest,
    testing::Values(
        DisplayCase{
            "DisplayThatCannotBeOpened",
            {"DISPLAY=:7391", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"},
            true},
        DisplayCase{
            "OffscreenAskedFor", {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, false},
        DisplayCase{"DummyAskedFor", {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, false}),
    test_support::printed_name);

}  // namespace
