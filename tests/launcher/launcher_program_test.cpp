// The launcher executable as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/support.h"

namespace {

using test_support::run;

// Starts the built launcher as a separate process and judges it from outside, by exit code,
// standard output, standard error and the files left in its drive folder. Each run that plays the
// dialogue gets a temporary drive of its own, so no case sees another's files. The cases tell
// three endings apart: 0 for a finished run or help, 1 for a run that ran out of keys, 2 for
// refused options.
const auto launcher = [] { return test_support::bin_folder() / "launcher"; };

TEST(LauncherProgram, RunsTheDialogueFromAKeyScript) {
    test_support::TempFolder drive;
    std::filesystem::copy_file(test_support::bin_folder() / "KRV_LA.000",
                               drive.path() / "KRV_LA.000");
    // Y answers the card question and 3 picks the third port, counting in steps of 10h from 210h:
    // 230h.
    const auto result =
        run(launcher(), {"--headless", "--keys", "Y3", "--drive", drive.path().string()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(
        result.out.find(
            "Have ya got a GUS? [Y/N]: Y\nWhat port are we talking here? 210h-260h [1-6]: 230h\n"),
        std::string::npos)
        << result.out;
    EXPECT_TRUE(result.out.ends_with("Party Release... Final Release... Only Release!\n"))
        << result.out;
    EXPECT_EQ(result.err, "");
    // Only the copied show file may remain, so a temporary file left in the drive fails here.
    EXPECT_EQ(drive.files(), std::vector<std::string>{"KRV_LA.000"});
}

TEST(LauncherProgram, ReadsKeysFromStandardInput) {
    test_support::TempFolder drive;
    std::filesystem::copy_file(test_support::bin_folder() / "KRV_LA.000",
                               drive.path() / "KRV_LA.000");
    // Without --keys the answer comes from the last argument, which is fed to standard input.
    // After n the port question is skipped, so the closing text follows the prompt directly.
    const auto result = run(launcher(), {"--headless", "--drive", drive.path().string()}, "n");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find("[Y/N]: \nOMB 1994"), std::string::npos) << result.out;
}

// --option=value means what --option value does.
TEST(LauncherProgram, TakesAValueAfterEquals) {
    test_support::TempFolder drive;
    std::filesystem::copy_file(test_support::bin_folder() / "KRV_LA.000",
                               drive.path() / "KRV_LA.000");
    const auto result = run(
        launcher(), {"--headless", "--keys=Y3", "--drive=" + drive.path().string(), "--gus=230"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.out.find("210h-260h [1-6]: 230h\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
}

TEST(LauncherProgram, StopsWhenNoKeyCanCome) {
    test_support::TempFolder drive;
    // Y answers only the first question; the port question then finds the script used up, and the
    // run must end with an error rather than wait.
    const auto result =
        run(launcher(), {"--headless", "--keys", "Y", "--drive", drive.path().string()});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("--keys"), std::string::npos) << result.err;
    EXPECT_TRUE(drive.files().empty());
}

TEST(LauncherProgram, RefusesBadOptions) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    test_support::TempFolder folder;
    const std::string missing = (folder.path() / "missing").string();
    const std::vector<Case> cases = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--keys"}, "--keys: a value is missing"},
        {{"--keys", "Y\x01"}, "--keys: there is no key"},
        {{"--drive", missing}, "--drive: " + missing + " is not a folder"},
        {{"--gus", "300"}, "--gus: expected a port"},
    };
    for (const Case& c : cases) {
        const auto result = run(launcher(), c.arguments);
        EXPECT_EQ(result.exit_code, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Exactly one newline means the message stands alone, with no usage text after it.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1)
            << "one line: " << result.err;
    }
    const auto help = run(launcher(), {"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("--keys KEYS"), std::string::npos);
}

}  // namespace
