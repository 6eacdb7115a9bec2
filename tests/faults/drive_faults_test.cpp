// The drive under faults, on the launcher executable: whatever the folder is
// (read-only, full, holding a file of the launcher's own name, shared by runs
// at the same time), the music plays and the folder never changes. The
// private layer lives in memory, so TMPDIR does not matter; only where the
// system makes no files in memory does the layer fall back on TMPDIR, and a
// TMPDIR that cannot take the module then turns the music off: one line
// names it, the run ends with exit code 1 and keeps no output.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/faults/fault_rig.h"
#include "tests/support/printed_name.h"
#include "tests/support/started_program.h"

namespace {

using namespace fault_rig;
using test_support::RunResult;
using test_support::TempFolder;

enum class Folder {
    writable,
    read_only,
    full,
    holds_the_module_name,
    a_folder_has_the_module_name,
    a_link_has_the_module_name
};
// What TMPDIR names: a folder of its own (as the drive, a small tmpfs), one
// that is not there, a regular file.
enum class Tmpdir { writable, read_only, full, missing, a_file };

struct DriveCase {
    const char* what;
    Folder folder;
    Tmpdir tmpdir;
    bool memory_files;  // false: the system makes none (without_memory_files)
    const char*
        music_off;  // after "launcher: ", DRIVE and TEMPORARY (TMPDIR) filled in; null: it plays
};

void PrintTo(const DriveCase& c, std::ostream* out) {
    *out << c.what;
}

class DriveFaultTest : public testing::TestWithParam<DriveCase> {};

TEST_P(DriveFaultTest, PlaysAndLeavesTheFolderAsItWas) {
    const DriveCase& c = GetParam();
    TempFolder drive, out, temporary;
    const Tmpfs tmpfs(drive.path(), "size=4m");
    if (!tmpfs.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << tmpfs.reason();
    const Tmpfs private_tmpfs(temporary.path(), "size=1m");
    if (!private_tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs: " << private_tmpfs.reason();
    copy_show(drive.path());
    if (c.folder == Folder::holds_the_module_name)
        std::ofstream(drive.path() / "K0RV4N.M0D") << "the user's own file";
    if (c.folder == Folder::a_folder_has_the_module_name)
        fs::create_directory(drive.path() / "K0RV4N.M0D");
    if (c.folder == Folder::a_link_has_the_module_name)
        fs::create_symlink("KRV_LA.000", drive.path() / "k0rv4n.m0d");
    if (c.folder == Folder::full) tmpfs.fill_leaving(16 * 1024);  // the module is about 36 KB
    if (c.folder == Folder::read_only) {
        ASSERT_TRUE(tmpfs.make_read_only());
    }
    fs::path tmpdir = temporary.path();
    switch (c.tmpdir) {
        case Tmpdir::writable:
            break;
        case Tmpdir::read_only:
            ASSERT_TRUE(private_tmpfs.make_read_only());
            break;
        case Tmpdir::full:
            private_tmpfs.fill_leaving(16 * 1024);
            break;
        case Tmpdir::missing:
            tmpdir /= "missing";
            break;
        case Tmpdir::a_file:
            tmpdir /= "a_file";
            std::ofstream(tmpdir) << "not a folder";
            break;
    }
    const FolderSnapshot before(drive.path());

    const fs::path wav = out.path() / "run.wav";
    std::vector<std::string> arguments = {"--headless",          "--keys", "Y2",        "--drive",
                                          drive.path().string(), "--wav",  wav.string()};
    fs::path program = launcher();
    if (!c.memory_files) {
        arguments.insert(arguments.begin(), launcher().string());
        program = test_support::without_memory_files();
    }
    const RunResult result =
        test_support::run(program, arguments, "", {{"TMPDIR=" + tmpdir.string()}, {}});
    EXPECT_TRUE(result.out.ends_with(closing_line)) << result.out;
    EXPECT_TRUE(FolderSnapshot(drive.path()) == before) << "the folder changed during the run";
    if (c.music_off) {
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err, "launcher: " +
                                  filled_in(filled_in(c.music_off, "TEMPORARY", tmpdir.string()),
                                            "DRIVE", drive.path().string()) +
                                  "\n");
        EXPECT_EQ(out.files(), std::vector<std::string>{}) << "no sound file without the music";
    } else {
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::string sound = wav_data(content_of(wav));
        ASSERT_GT(sound.size(), 48000u * 4 * 70) << "the whole intro's sound";
        EXPECT_FALSE(silent(sound));
    }
}

constexpr char tmpdir_full[] =
    "cannot write K0RV4N.M0D in memory or in TMPDIR (TEMPORARY: No space left on device); the "
    "music is off";
constexpr char module_name_taken[] =
    "cannot write K0RV4N.M0D: DRIVE holds a link, a folder or a device of that name; the music "
    "is off";

INSTANTIATE_TEST_SUITE_P(
    Faults, DriveFaultTest,
    testing::Values(
        DriveCase{"Writable", Folder::writable, Tmpdir::writable, true, nullptr},
        DriveCase{"ReadOnly", Folder::read_only, Tmpdir::writable, true, nullptr},
        DriveCase{"Full", Folder::full, Tmpdir::writable, true, nullptr},
        DriveCase{"HoldsTheModuleName", Folder::holds_the_module_name, Tmpdir::writable, true,
                  nullptr},
        DriveCase{"TmpdirFull", Folder::writable, Tmpdir::full, true, nullptr},
        DriveCase{"TmpdirReadOnly", Folder::writable, Tmpdir::read_only, true, nullptr},
        DriveCase{"TmpdirMissing", Folder::writable, Tmpdir::missing, true, nullptr},
        DriveCase{"TmpdirAFile", Folder::writable, Tmpdir::a_file, true, nullptr},
        DriveCase{"NoMemoryFilesTmpdirWritable", Folder::read_only, Tmpdir::writable, false,
                  nullptr},
        DriveCase{"NoMemoryFilesTmpdirFull", Folder::writable, Tmpdir::full, false, tmpdir_full},
        DriveCase{"NoMemoryFilesReadOnlyAndTmpdirFull", Folder::read_only, Tmpdir::full, false,
                  tmpdir_full},
        DriveCase{"NoMemoryFilesTmpdirMissing", Folder::writable, Tmpdir::missing, false,
                  "cannot write K0RV4N.M0D in memory or in TMPDIR (TEMPORARY: No such "
                  "file or directory); the music is off"},
        DriveCase{"NoMemoryFilesTmpdirReadOnly", Folder::writable, Tmpdir::read_only, false,
                  "cannot write K0RV4N.M0D in memory or in TMPDIR (TEMPORARY: Read-only "
                  "file system); the music is off"},
        DriveCase{"AFolderHasTheModuleName", Folder::a_folder_has_the_module_name, Tmpdir::writable,
                  true, module_name_taken},
        DriveCase{"ALinkHasTheModuleName", Folder::a_link_has_the_module_name, Tmpdir::writable,
                  true, module_name_taken}),
    test_support::printed_name);

// A run without music by the user's choice is a normal run: the sound is the
// intro's length of silence.
struct SilentCase {
    const char* what;
    std::vector<std::string> arguments;
};

void PrintTo(const SilentCase& c, std::ostream* out) {
    *out << c.what;
}

class SilentByChoiceTest : public testing::TestWithParam<SilentCase> {};

TEST_P(SilentByChoiceTest, IsANormalRun) {
    TempFolder drive, out;
    copy_show(drive.path());
    const fs::path wav = out.path() / "run.wav";
    std::vector<std::string> arguments = {"--headless", "--drive", drive.path().string(), "--wav",
                                          wav.string()};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const RunResult result = test_support::run(launcher(), arguments);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.out.ends_with(closing_line)) << result.out;
    const std::string sound = wav_data(content_of(wav));
    EXPECT_GT(sound.size(), 48000u * 4 * 70) << "the whole intro's length";
    EXPECT_TRUE(silent(sound));
}

INSTANTIATE_TEST_SUITE_P(Faults, SilentByChoiceTest,
                         testing::Values(SilentCase{"NoCard", {"--gus", "none", "--keys", "Y2"}},
                                         SilentCase{"AnsweredNo", {"--keys", "N"}}),
                         test_support::printed_name);

// A file size limit (ulimit -f) below the module's size: the memory files
// cannot take it either, nor the show's checked copy, and the run says so,
// one line for each, instead of dying of SIGXFSZ. (The sound would go to
// standard output, which the limit spares, and the PC's text to stderr.)
TEST(Faults, AFileSizeLimitBelowTheModuleIsNamedForMusicAndShow) {
    TempFolder drive;
    copy_show(drive.path());
    const RunResult result = test_support::run(
        "/usr/bin/prlimit", {"--fsize=16384", launcher().string(), "--headless", "--keys", "Y2",
                             "--drive", drive.path().string(), "--wav", "-"});
    EXPECT_EQ(result.exit_code, 1);
    for (const std::string& line :
         {std::string(
              "\nlauncher: cannot write K0RV4N.M0D in memory for the drive's private layer (File "
              "too large); the music is off\n"),
          "\nlauncher: the show did not run: KRV_LA.000 in " + drive.path().string() +
              " cannot be read (File too large)\n"})
        EXPECT_NE(result.err.find(line), std::string::npos) << result.err;
    EXPECT_TRUE(result.err.ends_with(closing_line)) << result.err;
    EXPECT_EQ(drive.files(), std::vector<std::string>{"KRV_LA.000"});
}

// Runs on one folder at the same time never meet: each plays the same music.
TEST(Faults, ConcurrentRunsOnOneFolderAllPlayTheSameMusic) {
    constexpr int runs = 8;
    TempFolder drive, out;
    copy_show(drive.path());
    const FolderSnapshot before(drive.path());
    std::vector<std::optional<test_support::StartedProgram>> started(runs);
    // Starts the whole set before the first wait, so that the runs overlap.
    for (int i = 0; i < runs; ++i)
        started[i].emplace(
            launcher(),
            std::vector<std::string>{"--headless", "--keys", "Y2", "--drive", drive.path().string(),
                                     "--wav", (out.path() / std::to_string(i)).string()},
            -1, test_support::RunSetting{});
    for (auto& run : started) {
        const RunResult result = run->wait();
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
    }
    const std::string first = content_of(out.path() / "0");
    // Run 0 is the reference for the others; without this check, equal but silent recordings would
    // pass.
    EXPECT_FALSE(silent(wav_data(first)));
    for (int i = 1; i < runs; ++i)
        EXPECT_TRUE(content_of(out.path() / std::to_string(i)) == first)
            << "run " << i << " differs";
    EXPECT_TRUE(FolderSnapshot(drive.path()) == before);
}

}  // namespace
