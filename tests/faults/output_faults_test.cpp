// What the launcher writes, on the launcher executable: a device node, a pipe
// or a file given as an output is never replaced, a write error ends the run
// with one line, standard output carries a WAV stream, a killed run leaves no
// partial file, and bad output options get one line of the program's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <optional>
#include <thread>

#include "tests/faults/fault_rig.h"
#include "tests/support/printed_name.h"
#include "tests/support/started_program.h"

namespace {

using namespace fault_rig;
using test_support::RunResult;
using test_support::StartedProgram;
using test_support::TempFolder;

// What the output's name is before the run.
enum class Target { new_name, regular_file, null_device, full_device, fifo };

// One row of the table: the option under test, what stands at the output's name beforehand, and
// how the run must end. The message is compared with the whole of stderr, its "launcher: " prefix
// and newline included, so an empty one demands a silent stderr.
struct TargetCase {
    const char* what;
    const char* option;  // --wav or --record
    Target target;
    int exit_code;
    const char* message;  // the whole of stderr after "launcher: ", %s for the target
};

void PrintTo(const TargetCase& c, std::ostream* out) {
    *out << c.what;
}

// The device node, FIFO or file a target is, to see it unchanged afterwards.
std::string identity(const fs::path& path) {
    struct stat s {};
    if (::lstat(path.c_str(), &s) != 0) return "absent";
    // The mode holds the file type as well as the permissions, and st_rdev tells one device from
    // another. The inode number gives away a new file renamed over the old name, even when type
    // and permissions match. As lstat does not follow links, a symbolic link put in the node's
    // place would show up too.
    return std::to_string(s.st_mode) + " " + std::to_string(s.st_rdev) + " " +
           std::to_string(s.st_ino);
}

class OutputTargetTest : public testing::TestWithParam<TargetCase> {};

TEST_P(OutputTargetTest, IsWrittenWithoutReplacingWhatIsThere) {
    const TargetCase& c = GetParam();
    TempFolder drive, out;
    copy_show(drive.path());
    const fs::path target = out.path() / "target";
    switch (c.target) {
        case Target::new_name:
            break;
        case Target::regular_file:
            std::ofstream(target) << "an older file";
            break;
        // Character devices 1:3 and 1:7 are the kernel's null and full devices under any name, so
        // the system's own nodes are not put at risk. Making one takes a privilege that an
        // ordinary user lacks; such a run skips the test and does not fail it.
        case Target::null_device:
        case Target::full_device:
            // The same device numbers as /dev/null and /dev/full, in a test folder.
            if (::mknod(target.c_str(), S_IFCHR | 0666,
                        ::makedev(1, c.target == Target::null_device ? 3 : 7)) != 0)
                GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
            break;
        case Target::fifo:
            ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
            break;
    }
    const std::string before = identity(target);
    // A FIFO's reader: it takes whatever comes until the writer closes.
    std::string through_fifo;
    std::thread reader;
    // The reader has to be there before the launcher runs: opening a FIFO for writing blocks until
    // someone opens it for reading. The thread fills through_fifo by reference, so the string may
    // not be read before the join.
    if (c.target == Target::fifo) reader = std::thread([&] { through_fifo = content_of(target); });

    const RunResult result =
        test_support::run(launcher(), {"--headless", "--keys", "Y2", "--drive",
                                       drive.path().string(), c.option, target.string()});
    // A run that refuses the FIFO without opening it leaves the reader blocked in its own open.
    // The brief non-blocking open below stands in as a writer, and its close gives the reader end
    // of file. If the reader has already finished, the open returns -1 and closing that has no
    // effect beyond an error code.
    if (reader.joinable()) {
        // Let a reader that still waits for a writer go.
        ::close(::open(target.c_str(), O_WRONLY | O_NONBLOCK));
        reader.join();
    }
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_EQ(result.err, filled_in(c.message, "%s", target.string()));
    // A new name whose run fails must stay absent; any other target was there before the run or is
    // made by it. Comparing the exact list also catches a temporary file left beside the target.
    EXPECT_EQ(out.files(), (c.target == Target::new_name && c.exit_code != 0)
                               ? std::vector<std::string>{}
                               : std::vector<std::string>{"target"})
        << "no file left beside the target";
    if (c.target == Target::null_device || c.target == Target::full_device ||
        c.target == Target::fifo) {
        EXPECT_EQ(identity(target), before) << "the node itself is left alone";
    }
    const bool written_as_a_file =
        c.exit_code == 0 && (c.target == Target::new_name || c.target == Target::regular_file);
    if (written_as_a_file && std::string(c.option) == "--wav") {
        const std::string wav = content_of(target);
        // Ends the test on a short file, since the copy from offset 40 and the subtraction of 44
        // below both need more than a header.
        ASSERT_GT(wav.size(), 44u);
        std::uint32_t data_bytes = 0;
        // The 32-bit data size sits at offset 40 of the 44-byte header, so a file of 1044 bytes
        // must hold 1000 there. This can be asked of a file on disk, where the lengths can be
        // filled in at the end; a pipe cannot be gone back into.
        std::memcpy(&data_bytes, wav.data() + 40, 4);
        EXPECT_EQ(data_bytes, wav.size() - 44) << "a complete file, its lengths filled in";
    }
    if (c.target == Target::fifo && c.exit_code == 0) {
        // The bound is 48000 * 4 * 70 = 13,440,000 bytes. A stream that breaks off early would
        // still begin with a good header, so its length and its sound are checked as well.
        ASSERT_GT(through_fifo.size(), 48000u * 4 * 70);
        EXPECT_EQ(through_fifo.substr(0, 4), "RIFF");
        EXPECT_FALSE(silent(wav_data(through_fifo)));
    }
}

constexpr char not_seekable[] =
    "launcher: --record: %s: it is not a regular file, and an MP4 recording needs a file it "
    "can seek in\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, OutputTargetTest,
    testing::Values(TargetCase{"WavToANewName", "--wav", Target::new_name, 0, ""},
                    TargetCase{"WavOverAFile", "--wav", Target::regular_file, 0, ""},
                    TargetCase{"WavIntoTheNullDevice", "--wav", Target::null_device, 0, ""},
                    TargetCase{"WavIntoAFullDevice", "--wav", Target::full_device, 1,
                               "launcher: cannot write %s: No space left on device\n"},
                    TargetCase{"WavIntoAFifo", "--wav", Target::fifo, 0, ""},
                    TargetCase{"RecordIntoTheNullDevice", "--record", Target::null_device, 2,
                               not_seekable},
                    TargetCase{"RecordIntoAFifo", "--record", Target::fifo, 2, not_seekable}),
    test_support::printed_name);

// `--wav -`: the sound goes to standard output as a WAV stream, the text the
// PC prints to stderr; a reader that goes away ends the run with one line.
TEST(Faults, WavToStandardOutputStreams) {
    TempFolder drive;
    copy_show(drive.path());
    const RunResult result = test_support::run(
        launcher(), {"--headless", "--keys", "Y2", "--drive", drive.path().string(), "--wav", "-"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // The PC's text comes first on stderr, so just its end is fixed. Ending on the closing line
    // shows that the run got that far and that no error line follows it.
    EXPECT_TRUE(result.err.ends_with(closing_line)) << result.err;
    ASSERT_GT(result.out.size(), 48000u * 4 * 70);
    EXPECT_EQ(result.out.substr(0, 4), "RIFF");
    // With "data" at offset 36 no extra chunk stands before the samples: the size follows at 40
    // and the sound begins at 44.
    EXPECT_EQ(result.out.substr(36, 4), "data");
    EXPECT_FALSE(silent(wav_data(result.out)));
}

TEST(Faults, WavIntoAClosedPipeEndsWithOneLine) {
    TempFolder drive, out;
    copy_show(drive.path());
    const fs::path err = out.path() / "err";
    // head takes the header and a little sound, then closes the pipe.
    std::string command = "'";
    command += launcher().string();
    command += "' --headless --keys Y2 --drive '";
    command += drive.path().string();
    command += "' --wav - 2>'";
    command += err.string();
    // Without this exit the shell would return the status of head, the last program in the
    // pipeline. PIPESTATUS[0] is the launcher's own status; it is a bash array, hence /bin/bash
    // and not sh.
    command += "' | head -c 1000 > /dev/null; exit ${PIPESTATUS[0]}";
    const RunResult result = test_support::run("/bin/bash", {"-c", command});
    // Death by SIGPIPE would show here as 128 + 13 = 141. Exit code 1 means that the launcher
    // outlived the broken pipe and reported the failed write itself.
    EXPECT_EQ(result.exit_code, 1);
    const std::string messages = content_of(err);
    EXPECT_TRUE(messages.ends_with("\nlauncher: cannot write standard output: Broken pipe\n"))
        << messages;
    // The first and the last occurrence coincide when there is just one, and the check above looks
    // for it at the very end.
    EXPECT_EQ(messages.find("launcher:"), messages.rfind("launcher:")) << "one message";
}

// A run killed outright leaves nothing under any name.
struct KilledCase {
    const char* what;
    const char* option;
};

void PrintTo(const KilledCase& c, std::ostream* out) {
    *out << c.what;
}

class KilledRunTest : public testing::TestWithParam<KilledCase> {};

// SIGKILL cannot be caught, so no handler or destructor gets to tidy up. The folder ends up empty
// only if the output had no name in it at the moment of the kill.
TEST_P(KilledRunTest, LeavesNoPartialFile) {
    TempFolder drive, out;
    copy_show(drive.path());
    StartedProgram launched(launcher(),
                            {"--keys", "Y2", "--drive", drive.path().string(), GetParam().option,
                             (out.path() / "output").string()},
                            -1, {{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {}});
    // Waiting for the show's start makes the kill land in the middle of the run. Killed earlier,
    // the launcher might not have begun its output yet, and an empty folder would prove nothing.
    ASSERT_TRUE(launched.wait_for_text(show_started));
    launched.send(SIGKILL);
    // Death by a signal is reported as a shell does it, 128 plus the signal's number: 128 + 9 =
    // 137. A launcher that had ended by itself would give another code.
    EXPECT_EQ(launched.wait().exit_code, 128 + SIGKILL);
    EXPECT_TRUE(out.files().empty()) << out.files().front();
}

INSTANTIATE_TEST_SUITE_P(Faults, KilledRunTest,
                         testing::Values(KilledCase{"Wav", "--wav"},
                                         KilledCase{"Recording", "--record"}),
                         test_support::printed_name);

// modplay killed outright leaves nothing either: not its sound, not the copy
// of a module whose name is no DOS name.
TEST(Faults, KilledModplayLeavesNoFile) {
    TempFolder songs, out, temporary;
    const fs::path song = songs.path() / "a song with a long name.mod";
    fs::copy_file(test_support::source_folder() / "assets" / "late_again.mod", song);
    const FolderSnapshot before(songs.path());
    // An hour of sound keeps modplay busy past the kill, and TMPDIR points at a folder the test
    // can list, so that a copy of the module left behind would be found there.
    StartedProgram played(
        test_support::bin_folder() / "modplay",
        {song.string(), "--seconds", "3600", "--wav", (out.path() / "sound.wav").string()}, -1,
        {{"TMPDIR=" + temporary.path().string()}, {}});
    // A timed wait, not one for a line of output. The exit code of 137 below tells that modplay
    // was still running when the signal came.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    played.send(SIGKILL);
    EXPECT_EQ(played.wait().exit_code, 128 + SIGKILL);
    EXPECT_TRUE(out.files().empty());
    EXPECT_TRUE(temporary.files().empty());
    EXPECT_TRUE(FolderSnapshot(songs.path()) == before);
}

// A file size limit (ulimit -f) that the sound passes: one line, exit code 1,
// no file, rather than death by SIGXFSZ. The limit leaves room for the show's
// checked copy.
TEST(Faults, AFileSizeLimitEndsTheRunWithOneLine) {
    TempFolder drive, out;
    copy_show(drive.path());
    const fs::path wav = out.path() / "sound.wav";
    // The limit holds for each file the process writes, so it has to exceed the copy of the show
    // and yet stay below the WAV. For a show of 300,000 bytes it would be 600,000.
    const std::string limit =
        std::to_string(2 * fs::file_size(test_support::bin_folder() / "KRV_LA.000"));
    const RunResult result = test_support::run(
        "/usr/bin/prlimit", {"--fsize=" + limit, launcher().string(), "--headless", "--keys", "Y2",
                             "--drive", drive.path().string(), "--wav", wav.string()});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "launcher: cannot write " + wav.string() + ": File too large\n");
    EXPECT_EQ(out.files(), std::vector<std::string>{});
}

// Text that cannot be written to standard output ends the run with one line
// and exit code 1, and nothing else takes its place: not the sound file.
struct TextCase {
    const char* what;
    const char* redirection;  // of standard output, FOLDER for the test's folder
    std::vector<std::string> arguments;
    const char* reason;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.what;
}

class UnwritableTextTest : public testing::TestWithParam<TextCase> {};

// The launcher is started through a shell because the cases need standard output closed or sent to
// a device, which a redirection does. Writing to a closed descriptor fails with EBADF, writing to
// the full device with ENOSPC; the reasons in the table are the system's texts for these.
TEST_P(UnwritableTextTest, EndsTheRunWithOneLine) {
    const TextCase& c = GetParam();
    TempFolder drive, out;
    copy_show(drive.path());
    // The device numbers of /dev/full, in a test folder.
    if (::mknod((out.path() / "full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    // Appended piece by piece: GCC 12 warns wrongly at "'" + std::string.
    std::string command = "'";
    command += launcher().string() + "'";
    // Each argument gets quotes of its own, so that "FOLDER/sound.wav" becomes one shell word with
    // the folder's path in it. The redirection added afterwards stays outside the quotes, or the
    // shell would hand it to the launcher as an argument.
    for (const std::string& a : c.arguments)
        command +=
            " '" +
            filled_in(filled_in(a, "DRIVE", drive.path().string()), "FOLDER", out.path().string()) +
            "'";
    command += ' ';
    command += filled_in(c.redirection, "FOLDER", out.path().string());
    const RunResult result = test_support::run("/bin/bash", {"-c", command});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              std::string("launcher: cannot write standard output: ") + c.reason + "\n");
    // Just the device node remains. The sound file's own folder takes writes, yet a run whose text
    // is lost may not keep the sound either.
    EXPECT_EQ(out.files(), std::vector<std::string>{"full"});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnwritableTextTest,
    testing::Values(
        TextCase{"ClosedInARun",
                 ">&-",
                 {"--headless", "--keys", "Y2", "--drive", "DRIVE", "--wav", "FOLDER/sound.wav"},
                 "Bad file descriptor"},
        TextCase{"FullInARun",
                 ">FOLDER/full",
                 {"--headless", "--keys", "Y2", "--drive", "DRIVE", "--wav", "FOLDER/sound.wav"},
                 "No space left on device"},
        TextCase{"HelpIntoAFullDevice", ">FOLDER/full", {"--help"}, "No space left on device"},
        TextCase{"VersionWithoutStandardOutput", ">&-", {"--version"}, "Bad file descriptor"}),
    test_support::printed_name);

// Options that cannot work are refused before the run, in one line of the
// program's own.
struct UsageCase {
    // Strings and not pointers to literals, since refused_names() below composes its rows at run
    // time and a row has to own its text.
    std::string what;
    std::vector<std::string> arguments;  // FOLDER: a fresh folder, also the current one
    std::string message;                 // after "PROGRAM: ", FOLDER as above
    std::string program = "launcher";
};

void PrintTo(const UsageCase& c, std::ostream* out) {
    *out << c.what;
}

class UsageErrorTest : public testing::TestWithParam<UsageCase> {};

// The placeholders go through the same substitution in the arguments and in the expected message,
// so a path must come back spelled as it was given: "x.wav" may not turn into an absolute path.
TEST_P(UsageErrorTest, IsOneLineInTheProgramsWords) {
    const UsageCase& c = GetParam();
    TempFolder folder;
    std::ofstream(folder.path() / "file") << "a file";
    // A link to its own name, so that a path through it fails with ELOOP. The next link points at
    // the folder it is in, which makes here/x.wav another name of x.wav.
    fs::create_symlink("loop", folder.path() / "loop");
    fs::create_symlink(".", folder.path() / "here");
    // Taken after the three entries are made. The comparison at the end then shows that a refused
    // command line has created nothing, not even the first of two outputs that clash.
    const std::vector<std::string> before = folder.files();
    // LONG becomes 300 letters, beyond the 255 bytes that Linux file systems commonly allow in one
    // part of a path.
    const auto in_folder = [&](const std::string& text) {
        return filled_in(filled_in(text, "FOLDER", folder.path().string()), "LONG",
                         std::string(300, 'a'));
    };
    std::vector<std::string> arguments;
    for (const std::string& a : c.arguments) arguments.push_back(in_folder(a));
    const RunResult result = test_support::run(test_support::bin_folder() / c.program, arguments,
                                               "", {{}, folder.path()});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err, c.program + ": " + in_folder(c.message) + "\n");
    EXPECT_EQ(folder.files(), before);
}

// Outputs clash as files and not as text: "x.wav" and "FOLDER/x.wav" are one file because the
// folder is the current one, and frame_000005.png is a name that --frames itself would write.
// Likewise 2s and 2.0s are one time, and an empty span from --from to --to is refused like a
// reversed one. The value 241 lies just past the top of its range.
INSTANTIATE_TEST_SUITE_P(
    Faults, UsageErrorTest,
    testing::Values(
        UsageCase{
            "KeyWithoutAKey", {"--keys", "Y\xc3\xa9"}, "--keys: there is no key for '\xc3\xa9'"},
        UsageCase{"FpsOutOfRange",
                  {"--record", "FOLDER/a.mp4", "--fps", "241"},
                  "--fps: expected 1 to 240 frames a second, got '241'"},
        UsageCase{"FramesOntoAFile",
                  {"--headless", "--frames", "FOLDER/file"},
                  "--frames: FOLDER/file is a file, not a folder"},
        UsageCase{"TwoOutputsOneFile",
                  {"--record", "FOLDER/a.mp4", "--wav", "FOLDER/./a.mp4"},
                  "--wav: FOLDER/./a.mp4 is already the file of --record"},
        UsageCase{"ScreenshotIntoAFolder",
                  {"--headless", "--screenshot", "5:FOLDER"},
                  "--screenshot: FOLDER is not a file name"},
        // One file under two spellings is one file.
        UsageCase{"OneOutputRelativeAndAbsolute",
                  {"--headless", "--wav", "x.wav", "--screenshot", "100:FOLDER/x.wav"},
                  "--screenshot: FOLDER/x.wav is already the file of --wav"},
        UsageCase{"OneOutputThroughALinkedFolder",
                  {"--headless", "--wav", "FOLDER/here/x.wav", "--screenshot", "100:x.wav"},
                  "--screenshot: x.wav is already the file of --wav"},
        UsageCase{"AScreenshotOverAFrameFile",
                  {"--headless", "--frames", ".", "--screenshot", "5:FOLDER/frame_000005.png"},
                  "--screenshot: FOLDER/frame_000005.png is already the file of --frames"},
        UsageCase{"AFileInPlaceOfTheFramesFolder",
                  {"--headless", "--wav", "FOLDER/frames", "--frames", "frames"},
                  "--frames: frames is already the file of --wav"},
        // The rules of the command line.
        UsageCase{"AValueAfterEquals",
                  {"--record=FOLDER/a.mp4", "--fps=241"},
                  "--fps: expected 1 to 240 frames a second, got '241'"},
        UsageCase{
            "AValueForAnOptionWithout", {"--headless=yes"}, "--headless takes no value, got 'yes'"},
        UsageCase{"AMissingValue", {"--headless", "--wav"}, "--wav: a value is missing"},
        UsageCase{
            "HelpAsAnotherOptionsValue", {"--drive", "--help"}, "--drive: --help is not a folder"},
        UsageCase{"HelpAfterTheEndOfTheOptions",
                  {"--headless", "--", "--help"},
                  "unexpected argument '--help' (see --help)"},
        UsageCase{"AnArgumentThatIsNoOption", {"Y2"}, "unexpected argument 'Y2' (see --help)"},
        UsageCase{"FromWithoutAnOutput",
                  {"--headless", "--from", "10"},
                  "--from and --to belong to --record, --wav and --frames"},
        UsageCase{"ToWithoutAnOutput",
                  {"--headless", "--screenshot", "5:FOLDER/a.png", "--to=dot_cube"},
                  "--from and --to belong to --record, --wav and --frames"},
        UsageCase{"FromNoFrameTimeOrPart",
                  {"--wav", "FOLDER/a.wav", "--from", "12.5"},
                  "--from: expected a frame number, a time such as 12.5s or a part's name, got "
                  "'12.5'"},
        UsageCase{"FromAFramePastTheEnd",
                  {"--wav", "FOLDER/a.wav", "--from", "99999"},
                  "--from: frame 99999 is past the end of the intro (about 7000 frames)"},
        UsageCase{"ToAPartBeforeFrom",
                  {"--record", "FOLDER/a.mp4", "--from", "bouncing_ball", "--to", "dot_cube"},
                  "--from: comes after --to"},
        UsageCase{"ToATimeAtFrom",
                  {"--headless", "--frames", "FOLDER/f", "--from", "2s", "--to", "2.0s"},
                  "--from: comes after --to"},
        UsageCase{"SizeWithoutRecord",
                  {"--headless", "--size", "1440x1080"},
                  "--size and --fps belong to --record"}),
    test_support::printed_name);

// modplay's own mistakes, worded from the same table.
INSTANTIATE_TEST_SUITE_P(
    Modplay, UsageErrorTest,
    testing::Values(
        UsageCase{"WithoutAModule", {"-q"}, "expected a module file (see --help)", "modplay"},
        UsageCase{"StandardInputTwice",
                  {"-", "-"},
                  "standard input (-) holds one module, named twice",
                  "modplay"},
        UsageCase{"SecondsAndRepeat",
                  {"X.MOD", "--seconds", "3", "--repeat=1"},
                  "--seconds and --repeat both say how long to play; give one",
                  "modplay"},
        UsageCase{"TraceWhereTheSoundGoes",
                  {"X.MOD", "--wav", "-", "--trace"},
                  "--trace prints to standard output, where --wav - writes the sound",
                  "modplay"},
        UsageCase{"SecondsOutOfRange",
                  {"X.MOD", "--seconds=0"},
                  "--seconds: expected a number of seconds above 0, up to a day, got '0'",
                  "modplay"},
        UsageCase{"RepeatOutOfRange",
                  {"X.MOD", "--repeat", "1001"},
                  "--repeat: expected a count from 0 to 1000, got '1001'",
                  "modplay"},
        UsageCase{"GusPortAsSpelled",
                  {"X.MOD", "--gus-port", "270"},
                  "--gus-port: expected a port from 210 to 260, got '270'",
                  "modplay"},
        UsageCase{"QuietWithAValue",
                  {"X.MOD", "--quiet=yes"},
                  "--quiet takes no value, got 'yes'",
                  "modplay"}),
    test_support::printed_name);

// Names the system refuses, for every option that takes a path, in both
// programs: the system's reason in one line, never the file system's
// exception.
std::vector<UsageCase> refused_names() {
    struct Option {
        std::string program, what;
        std::vector<std::string> before;  // the arguments up to the path
        std::string prefix;               // the argument's text before the path
    };
    struct Name {
        std::string what, path, reason;
    };
    const Option options[] = {{"launcher", "Drive", {"--drive"}, ""},
                              {"launcher", "Wav", {"--headless", "--wav"}, ""},
                              {"launcher", "Record", {"--record"}, ""},
                              {"launcher", "Frames", {"--headless", "--frames"}, ""},
                              {"launcher", "Screenshot", {"--headless", "--screenshot"}, "5:"},
                              {"modplay", "ModplayWav", {"--wav"}, ""}};
    const Name names[] = {{"APartTooLong", "FOLDER/LONG.x", "File name too long"},
                          {"ALoopOfLinks", "FOLDER/loop/x", "Too many levels of symbolic links"},
                          {"ThroughAFile", "FOLDER/file/x", "Not a directory"}};
    std::vector<UsageCase> cases;
    for (const Option& o : options)
        for (const Name& n : names) {
            std::vector<std::string> arguments = o.before;
            arguments.push_back(o.prefix + n.path);
            // The last entry of before is the option's own name, which opens the message.
            // Screenshot with the loop of links gives the argument "5:FOLDER/loop/x" and the
            // message "--screenshot: FOLDER/loop/x: Too many levels of symbolic links"; the "5:"
            // is no part of the path and stays out. FOLDER and LONG are left for the test to fill
            // in.
            cases.push_back({o.what + n.what, arguments,
                             o.before.back() + ": " + n.path + ": " + n.reason, o.program});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RefusedNames, UsageErrorTest, testing::ValuesIn(refused_names()),
                         test_support::printed_name);

// --help wins over whatever else the line holds, wrong or not.
TEST(Faults, HelpWinsOverEveryOtherArgument) {
    TempFolder folder;
    // Each line holds something else as well: an unknown option, a folder that is not there, or
    // --version and a --keys without its value. Help has to win both after the mistake and before
    // it.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--frobnicate", "--help"},
          std::vector<std::string>{"--drive", (folder.path() / "missing").string(), "-h"},
          std::vector<std::string>{"--version", "--help", "--keys"}}) {
        const RunResult result = test_support::run(launcher(), arguments, "", {{}, folder.path()});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(result.out.starts_with("Usage: launcher")) << result.out;
    }
    EXPECT_TRUE(folder.files().empty());
}

}  // namespace
