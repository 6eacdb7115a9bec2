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
#include <X11/keysym.h>

#include "tests/support/x_server.h"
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
    EXPECT_EQ(result.exit_code, 1) << "the run is not the intro: " << result.err;
    EXPECT_EQ(result.err, "launcher: the show did not run: KRV_LA.000 is not in " +
                              drive.path().string() + "\n");
    EXPECT_TRUE(result.out.ends_with(
        "220h\nOMB 1994 - <<<Late Again>>> - our entry for the Overdue Party '94\n\n" +
        std::string(closing_line)))
        << result.out;
    EXPECT_TRUE(drive.files().empty());
}

// Without a sound device the window runs silently, with one line that says
// so; what the sound library says about it is not shown. (The drive holds no
// show, which is the run's other line and its exit code 1.)
struct SoundDeviceCase {
    const char* what;
    std::vector<std::string> environment;  // ALSA_CONFIG: a configuration without devices
};

void PrintTo(const SoundDeviceCase& c, std::ostream* out) {
    *out << c.what;
}

class NoSoundDeviceTest : public testing::TestWithParam<SoundDeviceCase> {};

TEST_P(NoSoundDeviceTest, TheIntroRunsSilentlyWithOneLine) {
    TempFolder drive, settings;
    std::ofstream(settings.path() / "alsa.conf") << "# no devices at all\n";
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=dummy"};
    for (const std::string& e : GetParam().environment)
        environment.push_back(
            filled_in(e, "ALSA_CONFIG", (settings.path() / "alsa.conf").string()));
    const RunResult result = test_support::run(
        launcher(), {"--keys", "Y2x", "--drive", drive.path().string()}, "", {environment, {}});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    const std::string said = without_playback_line(result.err);
    EXPECT_TRUE(said.starts_with("launcher: no sound device (")) << said;
    EXPECT_NE(said.find("); the intro runs silently\n"), std::string::npos) << said;
    EXPECT_EQ(lines(said), 2u) << "and the line about the missing show: " << said;
    EXPECT_TRUE(result.out.ends_with(closing_line)) << result.out;
    EXPECT_TRUE(drive.files().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, NoSoundDeviceTest,
    testing::Values(SoundDeviceCase{"NoSuchDriver", {"SDL_AUDIODRIVER=krv_no_such_driver"}},
                    // ALSA says on stderr, in lines of its own, that it finds nothing.
                    SoundDeviceCase{"AlsaWithoutDevices",
                                    {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=ALSA_CONFIG"}}),
    test_support::printed_name);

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

// Where the run is when the signal comes.
enum class Moment {
    dialogue,     // the launcher waits for a key from the terminal
    piping_keys,  // the keys come through a pipe that has not ended yet
    show,         // a window paced in real time, the keys from a script
};

struct StopCase {
    const char* what;
    int signal_number;
    Moment moment;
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
    int keys[2] = {-1, -1};
    std::optional<StartedProgram> launched;
    switch (c.moment) {
        case Moment::show:
            launched.emplace(
                launcher(),
                std::vector<std::string>{"--keys", "Y2", "--drive", drive.path().string()},
                terminal.fd(), test_support::RunSetting{sdl_dummies, {}});
            ASSERT_TRUE(launched->wait_for_text(show_started));
            std::this_thread::sleep_for(std::chrono::seconds(1));
            break;
        case Moment::dialogue:
            launched.emplace(
                launcher(),
                std::vector<std::string>{"--headless", "--drive", drive.path().string()},
                terminal.fd(), test_support::RunSetting{});
            ASSERT_TRUE(launched->wait_for_text("[Y/N]: "));
            EXPECT_TRUE(terminal.raw()) << "keys come one by one, without echo";
            break;
        case Moment::piping_keys:
            ASSERT_EQ(::pipe2(keys, O_CLOEXEC), 0);
            launched.emplace(
                launcher(),
                std::vector<std::string>{"--headless", "--drive", drive.path().string()}, keys[0],
                test_support::RunSetting{});
            ASSERT_TRUE(catches_signal(launched->pid(), c.signal_number, 30));
            break;
    }
    launched->send(c.signal_number);
    const RunResult result = launched->wait();
    for (const int end : keys)
        if (end >= 0) ::close(end);
    EXPECT_EQ(result.exit_code, 128 + c.signal_number);
    EXPECT_EQ(without_playback_line(result.err), signal_message);
    EXPECT_FALSE(result.out.ends_with(closing_line));
    EXPECT_TRUE(terminal.as_it_was());
    EXPECT_EQ(drive.files(), std::vector<std::string>{"KRV_LA.000"});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StopSignalTest,
    testing::Values(StopCase{"InterruptInTheDialogue", SIGINT, Moment::dialogue},
                    StopCase{"TerminateInTheDialogue", SIGTERM, Moment::dialogue},
                    StopCase{"HangUpInTheDialogue", SIGHUP, Moment::dialogue},
                    StopCase{"InterruptWhileKeysArePiped", SIGINT, Moment::piping_keys},
                    StopCase{"TerminateWhileKeysArePiped", SIGTERM, Moment::piping_keys},
                    StopCase{"InterruptInTheShow", SIGINT, Moment::show},
                    StopCase{"TerminateInTheShow", SIGTERM, Moment::show}),
    test_support::printed_name);

#ifdef KRV_HAVE_X11
using test_support::XServer;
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
    EXPECT_EQ(result.exit_code, 1) << "the show is missing: " << result.err;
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
    EXPECT_EQ(result.exit_code, 1) << "the show is missing: " << result.err;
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
    // The drive holds no show: the run says so, and keeps no recording.
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_TRUE(result.out.ends_with(closing_line)) << result.out;
    const std::string said = without_playback_line(result.err);
    EXPECT_EQ(said.find("launcher: no display (") != std::string::npos, c.records) << said;
    EXPECT_EQ(lines(said), c.records ? 2u : 1u) << "the video library's own lines are not shown";
    EXPECT_EQ(here.files(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DisplayTest,
    testing::Values(
        DisplayCase{
            "DisplayThatCannotBeOpened",
            {"DISPLAY=:7391", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"},
            true},
        // Wayland's client library complains about the missing folder on stderr.
        DisplayCase{"WaylandWithoutItsRuntimeFolder",
                    {"DISPLAY", "WAYLAND_DISPLAY=krv-no-such-display", "XDG_RUNTIME_DIR",
                     "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"},
                    true},
        DisplayCase{
            "OffscreenAskedFor", {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, false},
        DisplayCase{"DummyAskedFor", {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, false}),
    test_support::printed_name);

}  // namespace
