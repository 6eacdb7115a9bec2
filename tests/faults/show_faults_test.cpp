// KRV_LA.000 under faults, on the launcher executable: whatever is there in
// place of the show, the launcher goes on to its closing message, one line
// says why the show did not run, the run ends with exit code 1 and keeps no
// output (none would hold the intro); nothing of a refused file is ever
// mapped. A fatal signal still gives the terminal back and leaves no file.
#include <gtest/gtest.h>
#include <sys/sysmacros.h>

#include <optional>

#include "tests/faults/fault_rig.h"
#include "tests/support/printed_name.h"
#include "tests/support/started_program.h"

namespace {

using namespace fault_rig;
using test_support::RunResult;
using test_support::StartedProgram;
using test_support::TempFolder;

enum class Show { missing, link, text, cut_short, other_module, folder, fifo, device, unreadable };

struct ShowCase {
    const char* what;
    Show show;
    const char* reason;  // after "KRV_LA.000 ... "
};

void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.what;
}

class RefusedShowTest : public testing::TestWithParam<ShowCase> {};

TEST_P(RefusedShowTest, IsNamedInOneLineAndTheLauncherGoesOn) {
    const ShowCase& c = GetParam();
    TempFolder drive, outside;
    const fs::path show = drive.path() / "KRV_LA.000";
    const fs::path built = test_support::bin_folder() / "KRV_LA.000";
    switch (c.show) {
        case Show::missing:
            break;
        case Show::link:
            fs::create_symlink(built, show);
            break;
        case Show::text:
            std::ofstream(show) << "not a program";
            break;
        case Show::cut_short:
            fs::copy_file(built, show);
            fs::resize_file(show, fs::file_size(built) / 3);
            break;
        case Show::other_module:
            fs::copy_file(test_support::constructor_module(), show);
            break;
        case Show::folder:
            fs::create_directory(show);
            break;
        case Show::fifo:
            ASSERT_EQ(::mkfifo(show.c_str(), 0644), 0);
            break;
        case Show::device:
            // The device numbers of /dev/null, in the test's own folder.
            if (::mknod(show.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
                GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
            break;
        case Show::unreadable:
            fs::copy_file(built, show);
            fs::permissions(show, fs::perms::none);
            break;
    }
    const fs::path marker = outside.path() / "constructor_ran";
    std::vector<std::string> arguments = {"--headless",
                                          "--keys",
                                          "Y2",
                                          "--drive",
                                          drive.path().string(),
                                          "--wav",
                                          (outside.path() / "sound.wav").string(),
                                          "--screenshot",
                                          "3000:" + (outside.path() / "show.png").string()};
    fs::path program = launcher();
    // Root reads any file: the unreadable show is run without that power.
    if (c.show == Show::unreadable && ::geteuid() == 0) {
        arguments.insert(arguments.begin(),
                         {"--bounding-set", "-dac_override,-dac_read_search", launcher().string()});
        program = "/usr/bin/setpriv";
    }
    const RunResult result =
        test_support::run(program, arguments, "", {{"KRV_TEST_MARKER=" + marker.string()}, {}});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_TRUE(result.out.ends_with(closing_line)) << result.out;
    EXPECT_EQ(outside.files(), std::vector<std::string>{}) << "no output of the run is kept";
    const std::string in_drive = c.show == Show::missing ? "" : " in " + drive.path().string();
    EXPECT_EQ(result.err, "launcher: the show did not run: KRV_LA.000" + in_drive + " " +
                              filled_in(c.reason, "DRIVE", drive.path().string()) + "\n");
    EXPECT_FALSE(fs::exists(marker)) << "the refused module's constructor ran";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedShowTest,
    testing::Values(
        ShowCase{"Missing", Show::missing, "is not in DRIVE"},
        ShowCase{"ALink", Show::link, "is a symbolic link, which is not run"},
        ShowCase{"NotAProgram", Show::text, "is not the show that was built with this launcher"},
        ShowCase{"CutShort", Show::cut_short, "is not the show that was built with this launcher"},
        ShowCase{"AnotherModule", Show::other_module,
                 "is not the show that was built with this launcher"},
        ShowCase{"AFolder", Show::folder, "is not a regular file"},
        ShowCase{"AFifo", Show::fifo, "is not a regular file"},
        ShowCase{"ADevice", Show::device, "is not a regular file"},
        ShowCase{"Unreadable", Show::unreadable, "cannot be read (Permission denied)"}),
    test_support::printed_name);

// A fatal signal in the middle of a run: the process dies of it, with the
// terminal as it was and no file left, whatever was being written.
struct FatalCase {
    const char* what;
    int signal_number;
};

void PrintTo(const FatalCase& c, std::ostream* out) {
    *out << c.what;
}

class FatalSignalTest : public testing::TestWithParam<FatalCase> {};

TEST_P(FatalSignalTest, RestoresTheTerminalAndLeavesNoFile) {
    TempFolder drive, out;
    copy_show(drive.path());
    Terminal terminal;
    StartedProgram launched(launcher(),
                            {"--headless", "--drive", drive.path().string(), "--wav",
                             (out.path() / "sound.wav").string(), "--screenshot",
                             "6000:" + (out.path() / "late.png").string()},
                            terminal.fd(), {});
    ASSERT_TRUE(launched.wait_for_text("[Y/N]: "));
    ASSERT_TRUE(terminal.raw());
    launched.send(GetParam().signal_number);
    EXPECT_EQ(launched.wait().exit_code, 128 + GetParam().signal_number);
    EXPECT_TRUE(terminal.as_it_was());
    EXPECT_TRUE(out.files().empty()) << out.files().front();
}

INSTANTIATE_TEST_SUITE_P(Faults, FatalSignalTest,
                         testing::Values(FatalCase{"SegmentationFault", SIGSEGV},
                                         FatalCase{"BusError", SIGBUS},
                                         FatalCase{"Abort", SIGABRT}),
                         test_support::printed_name);

}  // namespace
