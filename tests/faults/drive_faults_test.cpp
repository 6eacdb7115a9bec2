// The drive under faults, on the launcher executable: whatever the folder is
// (read-only, full, holding a file of the launcher's own name, shared by runs
// at the same time), the music plays and the folder never changes; only a
// full private folder turns the music off, with one line that says so.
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

// Runs the launcher headless against a prepared drive folder and compares its output, its recorded
// sound and the folder itself with what the case expects. The parameterized test mounts one tmpfs
// as the drive and another as the launcher's private folder, brings them into the case's state,
// snapshots the drive and only then starts the run. The second test starts several launchers on
// one folder and requires identical recordings.
enum class Folder { writable, read_only, full, holds_the_module_name };

// The two faults are independent: folder describes the drive, private_folder_full the place the
// module is written to. Only the latter decides whether music is expected.
struct DriveCase {
    const char* what;
    Folder folder;
    bool private_folder_full;
};

void PrintTo(const DriveCase& c, std::ostream* out) {
    *out << c.what;
}

class DriveFaultTest : public testing::TestWithParam<DriveCase> {};

TEST_P(DriveFaultTest, PlaysAndLeavesTheFolderAsItWas) {
    const DriveCase& c = GetParam();
    // Declared before the mounts, so they are destroyed after both file systems are detached.
    TempFolder drive, out, private_folder;
    const Tmpfs tmpfs(drive.path(), "size=4m");
    if (!tmpfs.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << tmpfs.reason();
    const Tmpfs private_tmpfs(private_folder.path(), "size=1m");
    if (!private_tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs: " << private_tmpfs.reason();
    // Has to come before the drive is filled or made read-only, as the copy would fail afterwards.
    copy_show(drive.path());
    if (c.folder == Folder::holds_the_module_name)
        std::ofstream(drive.path() / "K0RV4N.M0D") << "the user's own file";
    if (c.folder == Folder::full) tmpfs.fill_leaving(16 * 1024);  // the module is about 36 KB
    if (c.folder == Folder::read_only) {
        ASSERT_TRUE(tmpfs.make_read_only());
    }
    if (c.private_folder_full) private_tmpfs.fill_leaving(16 * 1024);
    // Taken after the setup, whose own files (the show, the filler, the user's file) would
    // otherwise count as changes.
    const FolderSnapshot before(drive.path());

    const fs::path wav = out.path() / "run.wav";
    const RunResult result = test_support::run(
        launcher(),
        {"--headless", "--keys", "Y2", "--drive", drive.path().string(), "--wav", wav.string()}, "",
        {{"TMPDIR=" + private_folder.path().string()}, {}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(result.out.ends_with(closing_line)) << result.out;
    EXPECT_TRUE(FolderSnapshot(drive.path()) == before) << "the folder changed during the run";
    const std::string sound = wav_data(content_of(wav));
    // 13,440,000 bytes: 70 seconds at 48,000 frames of 4 bytes. It also keeps an empty recording
    // from passing as silent below.
    ASSERT_GT(sound.size(), 48000u * 4 * 70) << "the whole intro's sound";
    EXPECT_EQ(silent(sound), c.private_folder_full) << "music unless the module cannot be written";
    const std::string music_off =
        "launcher: cannot write K0RV4N.M0D in the drive's private folder " +
        private_folder.path().string() + " (No space left on device); the music is off\n";
    // Compares the whole of stderr, so an extra line fails the case too.
    EXPECT_EQ(result.err, c.private_folder_full ? music_off : "");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DriveFaultTest,
    testing::Values(DriveCase{"Writable", Folder::writable, false},
                    DriveCase{"ReadOnly", Folder::read_only, false},
                    DriveCase{"Full", Folder::full, false},
                    DriveCase{"HoldsTheModuleName", Folder::holds_the_module_name, false},
                    DriveCase{"PrivateFolderFull", Folder::writable, true},
                    DriveCase{"ReadOnlyAndPrivateFolderFull", Folder::read_only, true}),
    test_support::printed_name);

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
