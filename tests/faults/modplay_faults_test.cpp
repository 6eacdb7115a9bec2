// modplay under faults, on the executable: a WAV that would replace one of
// its modules, names the system refuses, modules that cannot play among
// others, stop signals, text that cannot reach standard output, no sound
// device, a full or read-only folder for the WAV, songs that play only
// silence, and the rules of its command line, worded as the launcher words
// them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <optional>

#include "tests/faults/fault_rig.h"
#include "tests/launcher/module_builder.h"
#include "tests/support/printed_name.h"
#include "tests/support/started_program.h"

namespace {

using namespace fault_rig;
using test_support::ModuleBuilder;
using test_support::RunResult;
using test_support::StartedProgram;
using test_support::TempFolder;

constexpr char stopped_message[] = "modplay: stopped by a signal\n";

fs::path modplay() {
    return test_support::bin_folder() / "modplay";
}

// A song with sound: a note of sample 1 on its first row.
ModuleBuilder short_song() {
    ModuleBuilder m;
    m.song({0}).sample(1, {.words = 200}).cell(0, 0, 0, {.sample = 1, .period = 428});
    return m;
}

// The intro's song as SONG.MOD in the folder: long enough to be stopped.
fs::path intro_song_in(const fs::path& folder) {
    // `copy_file` throws when the target exists, so call this once per folder.
    fs::copy_file(test_support::source_folder() / "assets" / "late_again.mod", folder / "SONG.MOD");
    return folder / "SONG.MOD";
}

// modplay in `folder`, run by the shell for a redirection of its own; every
// FOLDER in the arguments is the folder.
RunResult run_in_shell(const fs::path& folder, const std::vector<std::string>& arguments,
                       const std::string& redirection) {
    // Each word goes to the shell in single quotes, so neither the folder's path nor an argument
    // may hold a single quote itself. The redirection is added unquoted, because the shell has to
    // act on it.
    std::string command = "'" + modplay().string() + "'";
    for (const std::string& a : arguments)
        command += " '" + filled_in(a, "FOLDER", folder.string()) + "'";
    command += " " + redirection;
    // The shell runs in the folder, so plain names such as SONG.MOD, in the arguments and in the
    // redirection alike, are found there.
    return test_support::run("/bin/bash", {"-c", command}, "", {{}, folder});
}

// A WAV that would be written over one of the modules, however the two are
// named, is refused before anything is written.
struct SameFileCase {
    const char* what;
    std::vector<std::string> arguments;  // in a folder that holds SONG.MOD and OTHER.MOD
    // Shell text such as "< SONG.MOD"; empty when the case needs none.
    const char* redirection;
    const char* message;  // after "modplay: --wav: "
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of the struct. Without it a case would be printed as raw bytes.
void PrintTo(const SameFileCase& c, std::ostream* out) {
    *out << c.what;
}

class WavOverAModuleTest : public testing::TestWithParam<SameFileCase> {};

TEST_P(WavOverAModuleTest, IsRefusedAndTheModuleStays) {
    const SameFileCase& c = GetParam();
    TempFolder folder;
    short_song().write(folder.path() / "SONG.MOD");
    short_song().write(folder.path() / "OTHER.MOD");
    // The target of a relative link is resolved from the link's own folder, so this leads to the
    // SONG.MOD beside it.
    fs::create_symlink("SONG.MOD", folder.path() / "link.mod");
    // A hard link has no target to follow: resolving both names gives two different paths. Only
    // the identity of the file itself shows that they are the same.
    fs::create_hard_link(folder.path() / "SONG.MOD", folder.path() / "hard.mod");
    // The folder under a second name: here/SONG.MOD is SONG.MOD reached by another path.
    fs::create_symlink(".", folder.path() / "here");
    // Taken after the links are made, so that only what the run changes can make a difference.
    const FolderSnapshot before(folder.path());
    const RunResult result = run_in_shell(folder.path(), c.arguments, c.redirection);
    // A refused command line ends with 2; a run that fails over a module or while writing ends
    // with 1.
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err,
              "modplay: --wav: " + filled_in(c.message, "FOLDER", folder.path().string()) + "\n");
    EXPECT_TRUE(FolderSnapshot(folder.path()) == before) << "nothing is written, nothing replaced";
}

INSTANTIATE_TEST_SUITE_P(
    ModplayFaults, WavOverAModuleTest,
    testing::Values(SameFileCase{"TheSameName",
                                 {"--wav", "SONG.MOD", "SONG.MOD"},
                                 "",
                                 "SONG.MOD is a module it plays (SONG.MOD)"},
                    SameFileCase{"AnotherSpelling",
                                 {"--wav", "./SONG.MOD", "SONG.MOD"},
                                 "",
                                 "./SONG.MOD is a module it plays (SONG.MOD)"},
                    SameFileCase{"AnAbsoluteName",
                                 {"SONG.MOD", "--wav=FOLDER/SONG.MOD"},
                                 "",
                                 "FOLDER/SONG.MOD is a module it plays (SONG.MOD)"},
                    SameFileCase{"ThroughALinkedFolder",
                                 {"--wav", "here/SONG.MOD", "SONG.MOD"},
                                 "",
                                 "here/SONG.MOD is a module it plays (SONG.MOD)"},
                    SameFileCase{"ALinkToTheModule",
                                 {"--wav", "link.mod", "SONG.MOD"},
                                 "",
                                 "link.mod is a module it plays (SONG.MOD)"},
                    SameFileCase{"AHardLinkOfTheModule",
                                 {"--wav", "hard.mod", "SONG.MOD"},
                                 "",
                                 "hard.mod is a module it plays (SONG.MOD)"},
                    SameFileCase{"AfterAnotherModule",
                                 {"OTHER.MOD", "SONG.MOD", "--wav", "SONG.MOD"},
                                 "",
                                 "SONG.MOD is a module it plays (SONG.MOD)"},
                    SameFileCase{"StandardInput",
                                 {"--wav", "SONG.MOD", "-"},
                                 "< SONG.MOD",
                                 "SONG.MOD is a module it plays (standard input)"},
                    SameFileCase{"StandardOutput",
                                 {"--wav", "-", "SONG.MOD"},
                                 ">> SONG.MOD",
                                 "standard output is a module it plays (SONG.MOD)"}),
    test_support::printed_name);

// A module name the system refuses: its reason in one line, exit code 1,
// never the file system's exception.
TEST(ModplayFaults, AModuleNameTheSystemRefusesIsNamedWithItsReason) {
    TempFolder folder;
    // A plain file where "file/x.mod" needs a folder.
    std::ofstream(folder.path() / "file") << "a file";
    // The link points to itself, so following it never ends and the system gives up.
    fs::create_symlink("loop", folder.path() / "loop");
    const std::vector<std::string> before = folder.files();
    // The reasons are the system's own error texts. The first name is 300 + 4 = 304 bytes long,
    // over the 255 that common Linux file systems allow for one name.
    const std::pair<std::string, std::string> names[] = {
        {std::string(300, 'a') + ".mod", "File name too long"},
        {"loop/x.mod", "Too many levels of symbolic links"},
        {"file/x.mod", "Not a directory"}};
    for (const auto& [name, reason] : names) {
        const fs::path module = folder.path() / name;
        // A WAV is asked for in the same folder, so the file list compared at the end also shows
        // that none was begun for a module that could not be opened.
        const RunResult result = test_support::run(
            modplay(), {"-q", "--wav", (folder.path() / "sound.wav").string(), module.string()});
        EXPECT_EQ(result.exit_code, 1) << result.err;
        EXPECT_EQ(result.err, "modplay: cannot open " + module.string() + ": " + reason + "\n");
    }
    EXPECT_EQ(folder.files(), before);
}

// A module that cannot be played among others that can: one line for it,
// the others play, and the run ends with exit code 1 wherever it stands.
struct PlaceCase {
    const char* what;
    std::vector<std::string> modules;  // A.MOD plays, B.MOD is no module, NONE.MOD is missing
    // True runs the case with --info, false with --wav; the two are checked in different ways.
    bool info;
    const char* message;  // after "modplay: FOLDER/"
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.what;
}

class UnplayableAmongOthersTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(UnplayableAmongOthersTest, EndsWithExitCodeOne) {
    const PlaceCase& c = GetParam();
    TempFolder folder, out;
    short_song().write(folder.path() / "A.MOD");
    // The length of this text, 12 bytes without a line end, is quoted in `not_a_module`; change
    // both together.
    std::ofstream(folder.path() / "B.MOD") << "not a module";
    const fs::path one = out.path() / "ONE.WAV", all = out.path() / "ALL.WAV";
    const auto in_folder = [&](const std::string& module) {
        return (folder.path() / module).string();
    };
    // A.MOD played alone gives the measure for the WAV of the whole list.
    const RunResult single =
        test_support::run(modplay(), {"-q", "--wav", one.string(), in_folder("A.MOD")});
    // Asserted, not just expected, because the size of this WAV is used below.
    ASSERT_EQ(single.exit_code, 0) << single.err;
    std::vector<std::string> arguments = {"-q"};
    if (c.info)
        arguments.push_back("--info");
    else
        arguments.insert(arguments.end(), {"--wav", all.string()});
    for (const std::string& module : c.modules) arguments.push_back(in_folder(module));
    const RunResult result = test_support::run(modplay(), arguments);
    EXPECT_EQ(result.exit_code, 1);
    // The whole of standard error is compared, so a second line about the same module would fail
    // too.
    EXPECT_EQ(result.err, filled_in(c.message, "FOLDER", folder.path().string()) + "\n");
    if (c.info) {
        std::size_t described = 0;
        // Each find starts one character past the last match, so every heading is counted once and
        // the loop ends.
        for (std::size_t at = 0; (at = result.out.find("file:     ", at)) != std::string::npos;
             ++at)
            ++described;
        // Each --info case lists A.MOD twice beside the module that cannot be played.
        EXPECT_EQ(described, 2u) << result.out;
    } else {
        ASSERT_TRUE(fs::exists(all)) << "what played is kept";
        // Every list has A.MOD twice, so the sound must be twice that of the single run. The 44
        // bytes are taken off both sizes first, as they come once per file: if ONE.WAV had 1044
        // bytes, ALL.WAV must have 2044, not 2088.
        EXPECT_EQ(fs::file_size(all) - 44, 2 * (fs::file_size(one) - 44));
    }
}

constexpr char not_a_module[] =
    "modplay: FOLDER/B.MOD: cannot play it: too short for a module header (12 bytes, a module's "
    "header takes at least 600)";

INSTANTIATE_TEST_SUITE_P(
    ModplayFaults, UnplayableAmongOthersTest,
    testing::Values(PlaceCase{"First", {"B.MOD", "A.MOD", "A.MOD"}, false, not_a_module},
                    PlaceCase{"InTheMiddle", {"A.MOD", "B.MOD", "A.MOD"}, false, not_a_module},
                    PlaceCase{"Last", {"A.MOD", "A.MOD", "B.MOD"}, false, not_a_module},
                    PlaceCase{"MissingLast",
                              {"A.MOD", "A.MOD", "NONE.MOD"},
                              false,
                              "modplay: cannot open FOLDER/NONE.MOD: no such file"},
                    PlaceCase{"FirstForInfo", {"B.MOD", "A.MOD", "A.MOD"}, true, not_a_module},
                    PlaceCase{"LastForInfo", {"A.MOD", "A.MOD", "B.MOD"}, true, not_a_module}),
    test_support::printed_name);

// SIGINT, SIGTERM or SIGHUP while modplay reads or plays: one line, exit code
// 128 + n, and nothing under the WAV's name (a file that was there stays as
// it was).
enum class Moment { reading_standard_input, playing_into_a_new_name, playing_over_a_file };

struct StopCase {
    const char* what;
    int signal_number;
    Moment moment;
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.what;
}

class ModplayStopTest : public testing::TestWithParam<StopCase> {};

// The folder is recorded, modplay is started and brought to the moment of the case, and only then
// is the signal sent; afterwards the folder has to match the record.
TEST_P(ModplayStopTest, LeavesNothingUnderTheWavsName) {
    const StopCase& c = GetParam();
    TempFolder songs, out;
    const fs::path song = intro_song_in(songs.path());
    const fs::path wav = out.path() / "sound.wav";
    // Written before the snapshot, so the comparison at the end covers its content as the older
    // file.
    if (c.moment == Moment::playing_over_a_file) std::ofstream(wav) << "an older file";
    const FolderSnapshot before(out.path());
    // -1 marks an end that was never opened; the closing loop skips it.
    int pipe_ends[2] = {-1, -1};
    // Empty until one of the two branches starts the program, as each needs other arguments and
    // another standard input.
    std::optional<StartedProgram> played;
    if (c.moment == Moment::reading_standard_input) {
        // A pipe that has not ended: the module is still coming.
        ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
        played.emplace(modplay(), std::vector<std::string>{"-q", "--wav", wav.string(), "-"},
                       pipe_ends[0], test_support::RunSetting{});
        // The signal must not be sent before modplay catches it: until then the default action
        // would end the process without its line.
        ASSERT_TRUE(catches_signal(played->pid(), c.signal_number, 30));
    } else {
        // An hour of sound is asked for so that the run cannot be over before the signal arrives.
        // --trace is there to give the test something to wait for on standard output.
        played.emplace(modplay(),
                       std::vector<std::string>{"-q", "--trace", "--seconds", "3600", "--wav",
                                                wav.string(), song.string()},
                       -1, test_support::RunSetting{});
        ASSERT_TRUE(played->wait_for_out("interrupt ")) << "the music plays";
    }
    played->send(c.signal_number);
    const RunResult result = played->wait();
    // Closed only after the run has ended. Closing the write end earlier would end modplay's
    // standard input, and it would no longer be waiting for the rest of a module.
    for (const int end : pipe_ends)
        if (end >= 0) ::close(end);
    // For example 130 for SIGINT (2), 143 for SIGTERM (15) and 129 for SIGHUP (1).
    EXPECT_EQ(result.exit_code, 128 + c.signal_number);
    EXPECT_EQ(result.err, stopped_message);
    // The whole folder is compared, not just sound.wav, so a partly written file left under
    // another name fails as well.
    EXPECT_TRUE(FolderSnapshot(out.path()) == before) << out.files().size() << " files";
}

INSTANTIATE_TEST_SUITE_P(
    ModplayFaults, ModplayStopTest,
    testing::Values(StopCase{"InterruptReadingStandardInput", SIGINT,
                             Moment::reading_standard_input},
                    StopCase{"InterruptPlaying", SIGINT, Moment::playing_into_a_new_name},
                    StopCase{"TerminatePlaying", SIGTERM, Moment::playing_into_a_new_name},
                    StopCase{"HangUpPlaying", SIGHUP, Moment::playing_into_a_new_name},
                    StopCase{"InterruptPlayingOverAFile", SIGINT, Moment::playing_over_a_file},
                    StopCase{"TerminatePlayingOverAFile", SIGTERM, Moment::playing_over_a_file}),
    test_support::printed_name);

// Text for standard output (--info, --trace, --help, --version) that cannot
// be written: one line, exit code 1, and no WAV in its place.
struct TextCase {
    const char* what;
    std::vector<std::string> arguments;  // in a folder with SONG.MOD and a full device
    // ">&-" starts modplay with standard output closed; ">full" sends it to the device node made
    // by the test.
    const char* redirection;
    const char* reason;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.what;
}

class ModplayTextTest : public testing::TestWithParam<TextCase> {};

// The node can be opened like any file, but every write to it fails for want of space, so the
// error appears only when text is written out. Making a node takes a privilege that not every
// machine grants, hence the skip.
TEST_P(ModplayTextTest, EndsTheRunWithOneLine) {
    const TextCase& c = GetParam();
    TempFolder folder;
    short_song().write(folder.path() / "SONG.MOD");
    // The device numbers of /dev/full, in the test's folder.
    if (::mknod((folder.path() / "full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    const RunResult result = run_in_shell(folder.path(), c.arguments, c.redirection);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, std::string("modplay: cannot write standard output: ") + c.reason + "\n");
    // The trace cases ask for sound.wav in this folder, so its absence here shows that no WAV was
    // left.
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"SONG.MOD", "full"}));
}

// The system's texts for EBADF and ENOSPC, which the cases below expect as the reason.
constexpr char closed[] = "Bad file descriptor";
constexpr char full[] = "No space left on device";

// TraceClosed guards against a subtle mix-up: with standard output closed, descriptor 1 is free,
// and the next file opened gets the lowest free number. A WAV that received it would have the
// trace written into its sound.
INSTANTIATE_TEST_SUITE_P(
    ModplayFaults, ModplayTextTest,
    testing::Values(
        TextCase{"InfoClosed", {"--info", "SONG.MOD"}, ">&-", closed},
        TextCase{"InfoFull", {"--info", "SONG.MOD"}, ">full", full},
        TextCase{"TraceClosed", {"-q", "--trace", "--wav", "sound.wav", "SONG.MOD"}, ">&-", closed},
        TextCase{"TraceFull", {"-q", "--trace", "--wav", "sound.wav", "SONG.MOD"}, ">full", full},
        TextCase{"HelpFull", {"--help"}, ">full", full},
        TextCase{"VersionClosed", {"--version"}, ">&-", closed}),
    test_support::printed_name);

// Without a sound device: one line of modplay's own, none of the library's.
class ModplayWithoutSoundTest : public testing::TestWithParam<std::vector<std::string>> {};

// No --wav is given, so modplay has to open a sound device, and the environment of the case makes
// that fail on a machine with sound hardware too.
TEST_P(ModplayWithoutSoundTest, SaysSoInOneLine) {
    TempFolder folder, settings;
    short_song().write(folder.path() / "SONG.MOD");
    // Only a comment, so a configuration read from this file defines no device.
    std::ofstream(settings.path() / "alsa.conf") << "# no devices at all\n";
    std::vector<std::string> environment;
    for (const std::string& e : GetParam())
        environment.push_back(
            filled_in(e, "ALSA_CONFIG", (settings.path() / "alsa.conf").string()));
    const RunResult result = test_support::run(modplay(), {(folder.path() / "SONG.MOD").string()},
                                               "", {environment, {}});
    EXPECT_EQ(result.exit_code, 1);
    // The reason in the brackets comes from outside modplay and may differ between systems, so
    // only the text around it is fixed.
    EXPECT_TRUE(result.err.starts_with("modplay: no sound device (")) << result.err;
    EXPECT_TRUE(result.err.ends_with("); --wav FILE writes the sound to a file instead\n"))
        << result.err;
    // A line of the library's could still hide between the checked beginning and end; the count
    // rules that out.
    EXPECT_EQ(lines(result.err), 1u) << result.err;
}

// A vector of settings gives no usable test name, so the names are chosen by position: a new case
// needs a name of its own in the function below.
INSTANTIATE_TEST_SUITE_P(
    ModplayFaults, ModplayWithoutSoundTest,
    testing::Values(std::vector<std::string>{"SDL_AUDIODRIVER=krv_no_such_driver"},
                    // ALSA says on stderr, in lines of its own, that it finds nothing.
                    std::vector<std::string>{"SDL_AUDIODRIVER=alsa",
                                             "ALSA_CONFIG_PATH=ALSA_CONFIG"}),
    [](const auto& test) {
        return std::string(test.index == 0 ? "NoSuchDriver" : "AlsaWithoutDevices");
    });

// The WAV's folder under faults: read-only, full, or a file size limit.
enum class WavFolder { read_only, full, size_limit };

struct WavFolderCase {
    const char* what;
    WavFolder folder;
    // 2 when the folder is refused before playing, 1 when writing fails on the way.
    int exit_code;
    const char* message;  // after "modplay: ", OUT for the folder
};

void PrintTo(const WavFolderCase& c, std::ostream* out) {
    *out << c.what;
}

class ModplayWavFolderTest : public testing::TestWithParam<WavFolderCase> {};

TEST_P(ModplayWavFolderTest, EndsWithOneLineAndNoFile) {
    const WavFolderCase& c = GetParam();
    TempFolder songs, out;
    const fs::path song = intro_song_in(songs.path());
    // Declared after `out` and therefore destroyed before it: a folder cannot be removed while
    // something is mounted on it.
    std::optional<Tmpfs> tmpfs;
    if (c.folder != WavFolder::size_limit) {
        tmpfs.emplace(out.path(), "size=256k");
        if (!tmpfs->mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << tmpfs->reason();
        if (c.folder == WavFolder::read_only) ASSERT_TRUE(tmpfs->make_read_only());
        // The 65536 bytes left let the WAV be started but not finished, so the error comes in the
        // middle of writing and the part already written has to be removed.
        if (c.folder == WavFolder::full) tmpfs->fill_leaving(64 * 1024);
    }
    // Taken after the folder is prepared, so that anything put there to fill it counts as present
    // from the start.
    const std::vector<std::string> before = out.files();
    const fs::path wav = out.path() / "sound.wav";
    // Ten seconds have to give more than the 1000000 bytes of the size limit, or FileSizeLimit
    // would end without an error. Keep that in mind when shortening the run.
    std::vector<std::string> arguments = {
        modplay().string(), "-q", "--seconds", "10", "--wav", wav.string(), song.string()};
    fs::path program = arguments.front();
    arguments.erase(arguments.begin());
    if (c.folder == WavFolder::size_limit) {
        // prlimit sets the limit for the program it starts, not for the test. The command becomes:
        // prlimit --fsize=1000000 modplay -q --seconds 10 and so on.
        arguments.insert(arguments.begin(), {"--fsize=1000000", modplay().string()});
        program = "/usr/bin/prlimit";
    }
    const RunResult result = test_support::run(program, arguments);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(result.err, "modplay: " + filled_in(c.message, "OUT", out.path().string()) + "\n");
    EXPECT_EQ(out.files(), before);
}

// Going over a file size limit raises SIGXFSZ, which ends a process by default. The FileSizeLimit
// case can see "File too large" and exit code 1 only if that signal does not kill modplay.
INSTANTIATE_TEST_SUITE_P(
    ModplayFaults, ModplayWavFolderTest,
    testing::Values(WavFolderCase{"ReadOnly", WavFolder::read_only, 2,
                                  "--wav: cannot write into OUT (Read-only file system)"},
                    WavFolderCase{"Full", WavFolder::full, 1,
                                  "cannot write OUT/sound.wav: No space left on device"},
                    WavFolderCase{"FileSizeLimit", WavFolder::size_limit, 1,
                                  "cannot write OUT/sound.wav: File too large"}),
    test_support::printed_name);

// A song that can only play silence says so in one line, and plays; one
// note that can sound is enough to say nothing. The WAV shows which is true.
struct SilenceCase {
    const char* what;
    ModuleBuilder module;
    // Null also means that the WAV must not be silent.
    const char* warning;  // after "modplay: FILE: plays only silence: "; null: none
};

void PrintTo(const SilenceCase& c, std::ostream* out) {
    *out << c.what;
}

class SilenceTest : public testing::TestWithParam<SilenceCase> {};

TEST_P(SilenceTest, IsSaidInOneWarning) {
    const SilenceCase& c = GetParam();
    TempFolder folder;
    const fs::path song = folder.path() / "SONG.MOD", wav = folder.path() / "SONG.WAV";
    c.module.write(song);
    const RunResult result =
        test_support::run(modplay(), {"-q", "--wav", wav.string(), song.string()});
    // Silence is a warning and no failure: the song is played to its end and the WAV is written.
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(
        result.err,
        c.warning ? "modplay: " + song.string() + ": plays only silence: " + c.warning + "\n" : "");
    const std::string sound = wav_data(content_of(wav));
    // Without this, a WAV with no sound data at all might pass for a silent one.
    ASSERT_FALSE(sound.empty());
    // Checks the warning against the sound itself: silent exactly when a warning is expected.
    EXPECT_EQ(silent(sound), c.warning != nullptr);
}

// Sample 1 has sound but no cell uses it; each case adds the cells that decide whether it is
// heard.
ModuleBuilder with_sample_one() {
    ModuleBuilder m;
    m.song({0}).sample(1, {.words = 200});
    return m;
}

constexpr char no_sound[] = "no note of the song has a sample with sound";

// A period without a sample uses the one its channel took earlier. In the last case channel 2
// takes sample 1 on row 0 and plays it on row 5, so there is sound. In TheSampleOnAnotherChannel
// channel 0 takes the sample and channel 1 has the note, so there is none. In NotesOnAnEmptySample
// the note uses sample 2, whose single word counts as no sound, though sample 1 would have some.
INSTANTIATE_TEST_SUITE_P(
    ModplayFaults, SilenceTest,
    testing::Values(
        SilenceCase{"NoNotes", with_sample_one().cell(0, 0, 0, {.sample = 1}),
                    "the song has no notes"},
        SilenceCase{
            "NotesOnAnEmptySample",
            with_sample_one().sample(2, {.words = 1}).cell(0, 0, 1, {.sample = 2, .period = 428}),
            no_sound},
        SilenceCase{"NotesWithoutASample", with_sample_one().cell(0, 0, 0, {.period = 428}),
                    no_sound},
        SilenceCase{"TheSampleOnAnotherChannel",
                    with_sample_one().cell(0, 0, 0, {.sample = 1}).cell(0, 1, 1, {.period = 428}),
                    no_sound},
        SilenceCase{"ANoteOnASample", short_song(), nullptr},
        SilenceCase{"ANoteOnTheSampleItsChannelTook",
                    with_sample_one().cell(0, 0, 2, {.sample = 1}).cell(0, 5, 2, {.period = 428}),
                    nullptr}),
    test_support::printed_name);

// The launcher's rules of the command line: "--" ends the options, a value
// may follow its option after '=', --help wins over anything else.
TEST(ModplayFaults, TheCommandLineFollowsTheLaunchersRules) {
    TempFolder folder;
    // The leading dash makes the name look like an option, so it can be played only after "--".
    short_song().write(folder.path() / "-song.mod");
    const RunResult dashed =
        test_support::run(modplay(), {"-q", "--seconds=1", "--wav=sound.wav", "--", "-song.mod"},
                          "", {{}, folder.path()});
    EXPECT_EQ(dashed.exit_code, 0) << dashed.err;
    EXPECT_TRUE(fs::exists(folder.path() / "sound.wav"));
    const RunResult after_the_end =
        test_support::run(modplay(), {"--", "--help"}, "", {{}, folder.path()});
    // After "--" even --help is a module's name: the run fails over a missing file and prints no
    // usage.
    EXPECT_EQ(after_the_end.exit_code, 1);
    EXPECT_EQ(after_the_end.err, "modplay: cannot open --help: no such file\n");
    // Help is asked for after a mistake in some lines and before one in the last, where --wav has
    // no value. The whole line therefore has to be looked through for help before a mistake is
    // reported.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--frobnicate", "--help"},
          std::vector<std::string>{"--wav", "missing/x.wav", "-h"},
          std::vector<std::string>{"-song.mod", "--seconds", "0", "--help"},
          std::vector<std::string>{"--version", "--help", "--wav"}}) {
        const RunResult result = test_support::run(modplay(), arguments, "", {{}, folder.path()});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(result.out.starts_with("Usage: modplay")) << result.out;
    }
    // sound.wav is from the first run; the runs after it must have added nothing.
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"-song.mod", "sound.wav"}));
}

// The two programs word the same mistake alike.
TEST(ModplayFaults, WordsTheLaunchersMistakesAlike) {
    TempFolder folder;
    // Mistakes of several kinds: an unknown option, a missing value, numbers that are refused, WAV
    // names that are a folder or lie in a missing one, and a value given to an option that takes
    // none.
    const std::vector<std::string> mistakes[] = {
        {"--frobnicate"},          {"--wav"},
        {"--stereo", "101"},       {"--gus=300"},
        {"--wav", "FOLDER"},       {"--wav=FOLDER/missing/x.wav"},
        {"--wav", "FOLDER/a/../"}, {"--help=yes"},
    };
    for (const auto& mistake : mistakes) {
        std::vector<std::string> arguments;
        for (const std::string& a : mistake)
            arguments.push_back(filled_in(a, "FOLDER", folder.path().string()));
        const RunResult launcher_said = test_support::run(launcher(), arguments);
        const RunResult modplay_said = test_support::run(modplay(), arguments);
        EXPECT_EQ(launcher_said.exit_code, 2) << launcher_said.err;
        EXPECT_EQ(modplay_said.exit_code, 2) << modplay_said.err;
        // Asserted because the next line cuts off these 10 characters, and `substr` throws when
        // the text is shorter than that.
        ASSERT_TRUE(launcher_said.err.starts_with("launcher: ")) << launcher_said.err;
        // Only the program's name at the front may differ; the rest must match to the last
        // character, line end included.
        EXPECT_EQ("modplay: " + launcher_said.err.substr(10), modplay_said.err);
    }
    // Some of the mistakes name a WAV inside this folder, and none may leave a file or a new
    // folder there.
    EXPECT_TRUE(folder.files().empty());
}

}  // namespace
