// The launcher executable under faults: what the user sees, the exit code,
// the terminal, and what is left on the drive.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/mount.h>
#include <termios.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <thread>

#include "tests/support/printed_name.h"
#include "tests/support/started_program.h"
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

constexpr char closing_line[] = "Party Release... Final Release... Only Release!\n";
constexpr char signal_message[] = "launcher: stopped by a signal\n";
// Mode 13h comes right after the port echo: from then on the show runs.
constexpr char show_started[] = "220h\n";
const std::vector<std::string> sdl_dummies = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

fs::path launcher() {
    return test_support::bin_folder() / "launcher";
}

void copy_show(const fs::path& drive) {
    fs::copy_file(test_support::bin_folder() / "KRV_LA.000", drive / "KRV_LA.000");
}

// What the launcher said besides the playback's line, which a busy machine
// (a sanitized build) may cause by costing the window frames.
std::string without_playback_line(std::string said) {
    constexpr std::string_view line_end = " shown late\n";
    const auto at = said.find(line_end);
    if (said.starts_with("launcher: ") && at != std::string::npos &&
        at + line_end.size() == said.find('\n') + 1)
        said.erase(0, at + line_end.size());
    return said;
}

std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The sound of a WAV file, as bytes after its header.
std::string wav_data(const fs::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return bytes.size() > 44 ? bytes.substr(44) : "";
}

// A tmpfs over a test folder for as long as it lives; skips the test where
// mounting is not permitted.
class Tmpfs {
  public:
    Tmpfs(const fs::path& where, const char* options) : where_(where) {
        if (::mount("krv-test", where.c_str(), "tmpfs", 0, options) == 0)
            mounted_ = true;
        else
            reason_ = std::strerror(errno);
    }
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;
    ~Tmpfs() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    void make_read_only() const {
        ASSERT_EQ(::mount("krv-test", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    }
    // Fills the file system up, then gives back `bytes` of it.
    void fill_leaving(std::uintmax_t bytes) const {
        const fs::path filler = where_ / "FILLER.BIN";
        {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'x');
            while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            }
        }
        fs::resize_file(filler, fs::file_size(filler) - std::min(bytes, fs::file_size(filler)));
    }

  private:
    fs::path where_;
    bool mounted_ = false;
    std::string reason_;
};

// The whole intro on a drive where the temporary file can or cannot be
// written. When it cannot, the launcher carries on without music, says
// nothing and leaves nothing behind.
enum class Drive { writable, read_only, full };

struct DriveCase {
    const char* what;
    Drive drive;
};

void PrintTo(const DriveCase& drive_case, std::ostream* out) {
    *out << drive_case.what;
}

class DriveFaultTest : public testing::TestWithParam<DriveCase> {};

TEST_P(DriveFaultTest, RunsTheWholeIntroAndLeavesNothing) {
    TempFolder drive, out;
    const Tmpfs tmpfs(drive.path(), "size=4m");
    if (!tmpfs.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << tmpfs.reason();
    copy_show(drive.path());
    std::vector<std::string> files = {"KRV_LA.000"};
    if (GetParam().drive == Drive::read_only) tmpfs.make_read_only();
    if (GetParam().drive == Drive::full) {
        tmpfs.fill_leaving(16 * 1024);  // the module is about 36 KB
        files.insert(files.begin(), "FILLER.BIN");
    }
    const fs::path wav = out.path() / "run.wav";
    const RunResult result = test_support::run(
        launcher(),
        {"--headless", "--keys", "Y2", "--drive", drive.path().string(), "--wav", wav.string()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.out.ends_with(closing_line)) << result.out;
    EXPECT_EQ(drive.files(), files);
    const std::string sound = wav_data(wav);
    ASSERT_GT(sound.size(), 48000u * 4 * 70) << "the whole intro's sound";
    const bool silent = std::all_of(sound.begin(), sound.end(), [](char b) { return b == 0; });
    EXPECT_EQ(silent, GetParam().drive != Drive::writable)
        << "music only when the module could be loaded";
}

INSTANTIATE_TEST_SUITE_P(Faults, DriveFaultTest,
                         testing::Values(DriveCase{"Writable", Drive::writable},
                                         DriveCase{"ReadOnly", Drive::read_only},
                                         DriveCase{"Full", Drive::full}),
                         test_support::printed_name);

TEST(Faults, WithoutTheShowTheClosingMessageFollowsTheDialogue) {
    TempFolder drive;
    const RunResult result = test_support::run(
        launcher(), {"--headless", "--keys", "Y2", "--drive", drive.path().string()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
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
    EXPECT_TRUE(result.err.ends_with("); the intro runs silently\n")) << result.err;
    EXPECT_EQ(lines(result.err), 1u) << result.err;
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

// A pseudo-terminal as standard input, to see that the launcher gives the
// terminal back as it found it.
class Terminal {
  public:
    Terminal() {
        if (::openpty(&controller_, &terminal_, nullptr, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty");
        ::fcntl(controller_, F_SETFD, FD_CLOEXEC);
        ::fcntl(terminal_, F_SETFD, FD_CLOEXEC);
        ::tcgetattr(terminal_, &before_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() {
        ::close(terminal_);
        ::close(controller_);
    }
    int fd() const { return terminal_; }
    bool as_it_was() const {
        termios now{};
        ::tcgetattr(terminal_, &now);
        return now.c_lflag == before_.c_lflag && now.c_iflag == before_.c_iflag &&
               std::equal(std::begin(now.c_cc), std::end(now.c_cc), std::begin(before_.c_cc));
    }
    bool raw() const {
        termios now{};
        ::tcgetattr(terminal_, &now);
        return !(now.c_lflag & ICANON) && !(now.c_lflag & ECHO);
    }

  private:
    int controller_ = -1;
    int terminal_ = -1;
    termios before_{};
};

struct StopCase {
    const char* what;
    int signal_number;
    bool in_the_show;
};

void PrintTo(const StopCase& stop_case, std::ostream* out) {
    *out << stop_case.what;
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
                         test_support::printed_name);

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
    // The X server picks a free display and writes its number on stdout
    // (on stderr it complains about each display that is taken).
    StartedProgram server("/usr/bin/Xvfb",
                          {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
                          -1, {});
    ASSERT_TRUE(server.wait_for_out("\n", 30)) << "Xvfb did not start";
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
    EXPECT_EQ(without_playback_line(result.err), "");
    EXPECT_FALSE(result.out.ends_with(closing_line));
    EXPECT_TRUE(terminal.as_it_was());
    EXPECT_EQ(drive.files(), std::vector<std::string>{"KRV_LA.000"});
#endif
}

}  // namespace
