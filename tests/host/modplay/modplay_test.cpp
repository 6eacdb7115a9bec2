// The standalone player, run as a user runs it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "launcher/player/effects.h"
#include "tests/launcher/module_builder.h"
#include "tests/support/support.h"

using namespace test_support;

namespace {

std::filesystem::path modplay() {
    return bin_folder() / "modplay";
}

// getline drops the newline and gives nothing after the last one, so "a\nb\n" is two lines and an
// empty text is none. The line counts in the tests rest on that.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Speed 3 from row 0; row 2 breaks to row 5 of the next position.
ModuleBuilder breaking_song() {
    // A pass plays rows 0, 1 and 2 of pattern 0, then rows 5 and 6 of pattern 1: five rows. The
    // break on row 6 leaves the last position, so it leads back to the song's start and ends the
    // pass. The sample's 200 words are 400 bytes.
    ModuleBuilder m;
    m.song({0, 1})
        .sample(1, {.words = 200})
        .cell(0, 0, 0, {.sample = 1, .period = 428, .effect = effect_speed_or_tempo, .param = 3})
        .cell(0, 2, 1, {.effect = effect_pattern_break, .param = 0x05})
        .cell(1, 6, 1, {.effect = effect_pattern_break, .param = 0x00});
    return m;
}

// The sound goes to a file in a folder of its own: without --wav modplay
// plays through the speakers, in real time.
std::string wav() {
    // One folder for the whole process, made at the first call. Every caller gets the same path,
    // so each run writes over the sound of the one before.
    static TempFolder out;
    return (out.path() / "sound.wav").string();
}

}  // namespace

TEST(Modplay, TracesEveryRowTick) {
    TempFolder folder;
    breaking_song().write(folder.path() / "SONG.MOD");
    const RunResult r =
        run(modplay(), {(folder.path() / "SONG.MOD").string(), "--trace", "--wav", wav()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto trace = lines(r.out);
    // With 50 ticks a second and about 1000 interrupts a second, a tick is 20 interrupts and a row
    // of speed 3 is 60: the rows start at 21, 81 and so on to 261. Rows 3 and up of pattern 0 are
    // missing because of the break on row 2.
    const std::vector<std::string> expected = {
        "rules: tracker (ProTracker's)",
        "interrupt 21  position 0  pattern 0  row 0  speed 3  50 ticks/s",
        "interrupt 81  position 0  pattern 0  row 1  speed 3  50 ticks/s",
        "interrupt 141  position 0  pattern 0  row 2  speed 3  50 ticks/s",
        "interrupt 201  position 1  pattern 1  row 5  speed 3  50 ticks/s",
        "interrupt 261  position 1  pattern 1  row 6  speed 3  50 ticks/s",
    };
    // One pass: the break on row 6 goes back to position 0, where it stops.
    EXPECT_EQ(trace, expected);
    // Off a terminal the progress line comes once, at the end.
    EXPECT_EQ(lines(r.err), std::vector<std::string>{"position 1 of 2, row 6, 0:00.2"});
}

// The intro's rules give the same rows here: the tempo is the default 125.
TEST(Modplay, TracesWhichRulesPlay) {
    TempFolder folder;
    breaking_song().write(folder.path() / "SONG.MOD");
    const RunResult r = run(modplay(), {(folder.path() / "SONG.MOD").string(), "--rules", "intro",
                                        "--trace", "--wav", wav()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto trace = lines(r.out);
    ASSERT_EQ(trace.size(), 6u) << r.out;
    EXPECT_EQ(trace[0], "rules: intro");
    EXPECT_EQ(trace[5], "interrupt 261  position 1  pattern 1  row 6  speed 3  50 ticks/s");
    const RunResult wrong =
        run(modplay(), {(folder.path() / "SONG.MOD").string(), "--rules", "amiga"});
    EXPECT_EQ(wrong.exit_code, 2);
    EXPECT_NE(wrong.err.find("--rules: expected tracker or intro, got 'amiga'"), std::string::npos)
        << wrong.err;
}

TEST(Modplay, PlaysForTheSecondsAsked) {
    TempFolder folder;
    breaking_song().write(folder.path() / "SONG.MOD");
    const RunResult r = run(modplay(), {(folder.path() / "SONG.MOD").string(), "--seconds", "2.5",
                                        "--trace", "--wav", wav()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto trace = lines(r.out);
    // The rules, then a row every 60 interrupts, about 2500 interrupts.
    EXPECT_EQ(trace.size(), 43u);
    // Row n, counted from 0, starts at interrupt 21 + 60 * n. The 42nd row starts at 21 + 60 * 41
    // = 2481 and the next would start at 2541, past the 2500 asked for; 42 rows and the rules line
    // make 43. One pass has five rows, so the song has to start over on the way.
    EXPECT_EQ(trace.back().rfind("interrupt 2481 ", 0), 0u) << trace.back();
}

TEST(Modplay, GivesALongFileNameADosNameInAPrivateFolder) {
    TempFolder folder;
    TempFolder temporary;
    breaking_song().write(folder.path() / "a song with a long name.mod");
    // Called before TMPDIR is changed, so that the shared folder, if this is its first use, is not
    // made under the changed environment.
    const std::string sound = wav();
    ::setenv("TMPDIR", temporary.path().c_str(), 1);
    // The child inherits TMPDIR as set above. The copy with the DOS name must be gone from that
    // folder afterwards, and must not turn up beside the module either.
    const RunResult r =
        run(modplay(), {(folder.path() / "a song with a long name.mod").string(), "--wav", sound});
    ::unsetenv("TMPDIR");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(temporary.files().empty());
    EXPECT_EQ(folder.files(), std::vector<std::string>{"a song with a long name.mod"});
}

// X.MOD is not created, and still its rows expect a complaint about the options with exit code 2:
// the command line is judged before the module is opened. A missing file and a folder in place of
// a file give 1.
TEST(Modplay, BadCommandLinesEndWithAClearError) {
    TempFolder folder;
    const struct {
        std::vector<std::string> arguments;
        int exit_code;
        const char* message;
    } cases[] = {
        {{(folder.path() / "NONE.MOD").string()}, 1, "cannot open"},
        {{folder.path().string()}, 1, "not a file"},
        {{}, 2, "expected a module file"},
        {{"X.MOD", "--seconds", "0"}, 2, "--seconds"},
        {{"X.MOD", "--gus-port", "270"}, 2, "--gus-port"},
        {{"X.MOD", "--gus", "200"}, 2, "--gus"},
        {{"X.MOD", "--repeat", "-1"}, 2, "--repeat"},
        {{"X.MOD", "--repeat", "1", "--seconds", "3"}, 2, "give one"},
        {{"X.MOD", "--wav", "-", "--trace"}, 2, "--trace"},
        {{"-", "-"}, 2, "standard input"},
        {{"X.MOD", "--bogus"}, 2, "unknown option"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(modplay(), c.arguments);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// What the player cannot play is refused with the reason, before any sound.
TEST(Modplay, RefusesWhatItCannotPlayAndSaysWhat) {
    // Zero bytes with a format's signature at the place where that format keeps it, such as 44 for
    // S3M and 1080 for the channel count of a MOD. The text has to fit within size, as std::copy
    // does not check.
    auto with_text = [](std::size_t size, std::size_t at, std::string text) {
        std::vector<std::uint8_t> bytes(size, 0);
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    // A fixed pattern and not random bytes, so that a failure can be repeated. It runs 7, 158, 53
    // (309 - 256) and goes through all 256 values before starting over.
    std::vector<std::uint8_t> noise(5000);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(i * 151 + 7);
    auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    // The header is 1084 bytes and a pattern 64 rows * 4 channels * 4 bytes = 1024, so the whole
    // is 3532. Cut at 1084 + 1500, it ends 476 bytes into the second pattern, number 1 counted
    // from 0. Cut at 1084 + 2048, both patterns are whole and no sample byte is left.
    const auto song = breaking_song().bytes();  // header, 2 patterns, 400 sample bytes
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "empty file"},
        {"tiny", std::vector<std::uint8_t>(37, 1), "too short for a module header (37 bytes"},
        {"xm", with_text(3000, 0, "Extended Module: song"), "an XM module"},
        {"s3m", with_text(3000, 44, "SCRM"), "an S3M module"},
        {"it", with_text(3000, 0, "IMPM"), "an IT module"},
        {"med", with_text(3000, 0, "MMD1"), "a MED module (MMD1)"},
        {"12 channels", with_text(3000, 1080, "12CH"),
         "a 12-channel module (12CH); the player reads 4, 6 and 8 channels (M.K., FLT4, 6CHN, "
         "8CHN, OCTA)"},
        {"noise", noise, "not a module"},
        {"no sample data", ModuleBuilder().song({0}).bytes(), "its samples hold no data"},
        {"cut in the patterns", cut(song, 1084 + 1500), "ends inside pattern 1 of 2"},
        {"cut after the patterns", cut(song, 1084 + 2048), "ends after its patterns"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder.path() / "BAD.MOD";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // modplay starts. Opening it again empties it for the next case.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        const RunResult r = run(modplay(), {file.string(), "--wav", wav()});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find("BAD.MOD: cannot play it: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The progress line begins with "position", so its absence shows that the module was
        // turned down before playing.
        EXPECT_EQ(r.err.find("position"), std::string::npos) << "it played: " << r.err;
    }
}

TEST(Modplay, PlaysADamagedModuleWithOneWarning) {
    TempFolder folder;
    auto bytes = breaking_song().bytes();
    // 100 of the 400 sample bytes go and 300 remain. A module with some sound left is played with
    // a warning, while one with no sample data at all is refused in the test above.
    bytes.resize(bytes.size() - 100);
    const auto file = folder.path() / "CUT.MOD";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const RunResult r = run(modplay(), {file.string(), "--quiet", "--wav", wav()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(lines(r.err),
              std::vector<std::string>{"modplay: " + file.string() +
                                       ": damaged, playing what is there: the file ends 100 "
                                       "bytes short: 1 sample from sample 1 on is cut short or "
                                       "missing"});
}

TEST(Modplay, InfoDescribesTheModule) {
    TempFolder folder;
    ModuleBuilder m("", 4);
    // Pattern 0 is used twice, so three positions need two patterns. Sample 2 has 50 words = 100
    // bytes; its finetune 15 is a signed four-bit value, 15 - 16 = -1; its loop starts at byte 10
    // and runs for 20 words = 40 bytes. Sample 3 has no loop, which shows as dashes.
    m.song({0, 1, 0})
        .sample(2, {.words = 50, .finetune = 15, .volume = 40, .loop_start = 10, .loop_length = 20})
        .sample(3, {.words = 30, .volume = 64});
    m.write(folder.path() / "OLD.MOD");
    const RunResult r = run(modplay(), {"--info", (folder.path() / "OLD.MOD").string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto text = lines(r.out);
    ASSERT_EQ(text.size(), 10u) << r.out;
    EXPECT_EQ(text[2], "form:     15-sample, 15 samples");
    EXPECT_EQ(text[3], "channels: 4");
    EXPECT_EQ(text[4], "song:     3 positions, 2 patterns");
    // The loop start counts bytes in this form, the loop length words.
    EXPECT_EQ(text[7],
              "   2                             100          10           40      40        -1");
    EXPECT_EQ(text[8],
              "   3                              60           -            -      64         0");
    EXPECT_EQ(text[9], "rules:    the intro's rules play it as the tracker's do");
    EXPECT_TRUE(r.err.empty()) << r.err;
}

// Each effect that the intro's rules play otherwise, once, with the cells
// that use it and the first of them; tempo 130 (52 ticks a second either
// way) is not among them, 131 is.
TEST(Modplay, InfoListsWhatTheIntrosRulesPlayOtherwise) {
    TempFolder folder;
    ModuleBuilder m;
    // Pattern 0 stands at positions 0 and 2, yet its E62 counts once: the two E6y cells are that
    // one and the E61 in pattern 1. For the tempos, 2 * 130 / 5 = 52 is exact and 2 * 131 / 5 =
    // 52.4 is rounded down. The digits of 0x70 are read as row 70, beyond 63.
    m.song({0, 1, 0})
        .sample(1, {.words = 100})
        .cell(0, 0, 0, {.effect = effect_speed_or_tempo, .param = 130})
        .cell(0, 3, 1, {.effect = effect_extended, .param = 0x62})
        .cell(1, 5, 2, {.effect = effect_speed_or_tempo, .param = 131})
        .cell(1, 6, 3, {.effect = effect_extended, .param = 0x61})
        .cell(1, 7, 0, {.sample = 1, .period = 1712})
        .cell(1, 8, 0, {.effect = effect_pattern_break, .param = 0x70});
    m.write(folder.path() / "RULES.MOD");
    const RunResult r = run(modplay(), {"--info", (folder.path() / "RULES.MOD").string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto text = lines(r.out);
    const std::vector<std::string> rules(text.end() - 5, text.end());
    EXPECT_EQ(rules,
              (std::vector<std::string>{
                  "rules:    what the intro's rules (--rules intro) play otherwise:",
                  "  Fxx tempo not a multiple of 5: 1 cell, first at position 1 row 5; the "
                  "intro ticks floor(2 tempo / 5) times a second",
                  "  notes beyond C-1 and B-3: 1 cell, first at position 1 row 7; the intro "
                  "plays them as C-1 and B-3",
                  "  Dxx beyond row 63: 1 cell, first at position 1 row 8; the intro breaks "
                  "to row 63, not 0",
                  "  E6y pattern loop: 2 cells, first at position 0 row 3; the intro ignores it",
              }))
        << r.out;
}

TEST(Modplay, PlaysEachChannelCountThePlayerReads) {
    for (const auto& [signature, channels] :
         {std::pair{"6CHN", 6}, std::pair{"8CHN", 8}, std::pair{"OCTA", 8}}) {
        SCOPED_TRACE(signature);
        TempFolder folder;
        ModuleBuilder m(signature, channels);
        // The one note goes on the last channel, number 5 or 7 counted from 0, so that the module
        // uses its full width.
        m.song({0})
            .sample(1, {.words = 100})
            .cell(0, 0, channels - 1, {.sample = 1, .period = 428});
        m.write(folder.path() / "WIDE.MOD");
        const RunResult info = run(modplay(), {"--info", (folder.path() / "WIDE.MOD").string()});
        ASSERT_EQ(info.exit_code, 0) << info.err;
        EXPECT_EQ(lines(info.out)[3], "channels: " + std::to_string(channels));
        const RunResult played = run(modplay(), {"-q", "--seconds", "1", "--wav", wav(),
                                                 (folder.path() / "WIDE.MOD").string()});
        EXPECT_EQ(played.exit_code, 0) << played.err;
    }
}

TEST(Modplay, SaysItsVersion) {
    const RunResult r = run(modplay(), {"--version"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out.rfind("modplay, ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("version"), std::string::npos) << r.out;
}

// Standard input in, standard output out: the same sound as from files, in
// a WAV stream whose header gives the longest length.
TEST(Modplay, PlaysFromStandardInputToStandardOutput) {
    TempFolder folder;
    const auto bytes = breaking_song().bytes();
    breaking_song().write(folder.path() / "SONG.MOD");
    const auto sound = folder.path() / "SONG.WAV";
    // This run names --gus 240 and the piped one leaves the option out, so the comparison below
    // also requires the default to sound the same as 240.
    const RunResult from_file = run(modplay(), {(folder.path() / "SONG.MOD").string(), "-q",
                                                "--gus", "240", "--wav", sound.string()});
    ASSERT_EQ(from_file.exit_code, 0) << from_file.err;
    const RunResult piped =
        run(modplay(), {"-", "--quiet", "--wav", "-"}, std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(piped.exit_code, 0) << piped.err;
    EXPECT_TRUE(piped.err.empty()) << piped.err;
    std::ifstream in(sound, std::ios::binary);
    const std::string file_bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(file_bytes.size(), 44u);
    // The two headers differ in their lengths but not in size, so the totals must agree and the
    // samples from byte 44 on must be identical. The stream's data size, read low byte first, is
    // 0x7FFFF000; as its first byte is zero, the expected string is built with an explicit length
    // of 4.
    ASSERT_EQ(piped.out.size(), file_bytes.size());
    EXPECT_EQ(piped.out.substr(44), file_bytes.substr(44));
    // The data size a stream cannot know, as sox writes it to a pipe.
    EXPECT_EQ(piped.out.substr(40, 4), std::string("\x00\xF0\xFF\x7F", 4));
}

// Several modules play one after the other into one WAV; one that cannot
// play is skipped with its message, and the run ends with exit 1.
TEST(Modplay, PlaysSeveralModulesOneAfterTheOther) {
    TempFolder folder;
    breaking_song().write(folder.path() / "A.MOD");
    std::ofstream(folder.path() / "B.MOD").put('x');
    const auto one = folder.path() / "ONE.WAV", both = folder.path() / "BOTH.WAV";
    const RunResult single =
        run(modplay(), {(folder.path() / "A.MOD").string(), "--trace", "--wav", one.string()});
    ASSERT_EQ(single.exit_code, 0) << single.err;
    const RunResult r =
        run(modplay(), {(folder.path() / "A.MOD").string(), (folder.path() / "B.MOD").string(),
                        (folder.path() / "A.MOD").string(), "--trace", "--wav", both.string()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("B.MOD: cannot play it"), std::string::npos) << r.err;
    // The second playing of A.MOD gives the same trace as the first, with its rules line and its
    // interrupt numbers from the start. The refusal of B.MOD between them changes the exit code
    // and nothing here.
    EXPECT_EQ(r.out, single.out + single.out);
    // Both files have a single 44-byte header: with N bytes of sound in the one, the other must
    // have 44 + 2 * N, with no second header between the songs.
    EXPECT_EQ(std::filesystem::file_size(both) - 44, 2 * (std::filesystem::file_size(one) - 44));
}

// --repeat plays the song's loop again: the break on row 6 goes back to
// position 0 each time.
TEST(Modplay, RepeatPlaysTheLoopAgain) {
    TempFolder folder;
    breaking_song().write(folder.path() / "SONG.MOD");
    const RunResult once =
        run(modplay(), {(folder.path() / "SONG.MOD").string(), "--trace", "--wav", wav()});
    // --repeat 2 asks for two passes more, so three in all.
    const RunResult thrice = run(modplay(), {(folder.path() / "SONG.MOD").string(), "--repeat", "2",
                                             "--trace", "--quiet", "--wav", wav()});
    ASSERT_EQ(thrice.exit_code, 0) << thrice.err;
    // The rules once, then each pass's rows.
    EXPECT_EQ(lines(thrice.out).size() - 1, 3 * (lines(once.out).size() - 1));
    // Index 6 comes after the rules line and five rows, so it is the first row of the second pass.
    // It starts one row after the last, at 261 + 60 = 321: within a song the interrupt count runs
    // on, where a second module would start again at 21.
    EXPECT_EQ(lines(thrice.out)[6].rfind("interrupt 321  position 0  pattern 0  row 0", 0), 0u)
        << thrice.out;
    EXPECT_TRUE(thrice.err.empty()) << thrice.err;
}
