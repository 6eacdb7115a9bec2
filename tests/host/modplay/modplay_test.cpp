// The standalone player, run as a user runs it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "tests/launcher/module_builder.h"
#include "tests/support/support.h"

using namespace test_support;

namespace {

std::filesystem::path modplay() {
    return bin_folder() / "modplay";
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Speed 3 from row 0; row 2 breaks to row 5 of the next position.
ModuleBuilder breaking_song() {
    ModuleBuilder m;
    m.song({0, 1})
        .sample(1, {.words = 200})
        .cell(0, 0, 0, {.sample = 1, .period = 428, .effect = 0xF, .param = 3})
        .cell(0, 2, 1, {.effect = 0xD, .param = 0x05})
        .cell(1, 6, 1, {.effect = 0xD, .param = 0x00});
    return m;
}

// The sound goes to a file in a folder of its own: without --wav modplay
// plays through the speakers, in real time.
std::string wav() {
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
    const std::vector<std::string> expected = {
        "interrupt 21  position 0  pattern 0  row 0  speed 3  50 ticks/s",
        "interrupt 81  position 0  pattern 0  row 1  speed 3  50 ticks/s",
        "interrupt 141  position 0  pattern 0  row 2  speed 3  50 ticks/s",
        "interrupt 201  position 1  pattern 1  row 5  speed 3  50 ticks/s",
        "interrupt 261  position 1  pattern 1  row 6  speed 3  50 ticks/s",
    };
    // One pass: the break on row 6 goes back to position 0, where it stops.
    EXPECT_EQ(trace, expected);
    EXPECT_NE(r.err.find("position 1 of 2, row 6"), std::string::npos) << r.err;
}

TEST(Modplay, PlaysForTheSecondsAsked) {
    TempFolder folder;
    breaking_song().write(folder.path() / "SONG.MOD");
    const RunResult r = run(modplay(), {(folder.path() / "SONG.MOD").string(), "--seconds", "2.5",
                                        "--trace", "--wav", wav()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto trace = lines(r.out);
    // A row every 60 interrupts, about 2500 interrupts.
    EXPECT_EQ(trace.size(), 42u);
    EXPECT_EQ(trace.back().rfind("interrupt 2481 ", 0), 0u) << trace.back();
}

TEST(Modplay, GivesALongFileNameADosNameInAPrivateFolder) {
    TempFolder folder;
    TempFolder temporary;
    breaking_song().write(folder.path() / "a song with a long name.mod");
    const std::string sound = wav();
    ::setenv("TMPDIR", temporary.path().c_str(), 1);
    const RunResult r =
        run(modplay(), {(folder.path() / "a song with a long name.mod").string(), "--wav", sound});
    ::unsetenv("TMPDIR");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(temporary.files().empty());
    EXPECT_EQ(folder.files(), std::vector<std::string>{"a song with a long name.mod"});
}

TEST(Modplay, BadFilesEndWithAClearError) {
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
        {{"X.MOD", "--bogus"}, 2, "unknown option"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(modplay(), c.arguments);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(Modplay, AnyBytesPlayWithoutACrash) {
    TempFolder folder;
    const struct {
        const char* name;
        std::size_t size;
    } cases[] = {{"EMPTY.MOD", 0}, {"TINY.MOD", 37}, {"NOISE.MOD", 5000}};
    for (const auto& c : cases) {
        std::ofstream file(folder.path() / c.name, std::ios::binary);
        for (std::size_t i = 0; i < c.size; ++i) file.put(static_cast<char>(i * 151 + 7));
        file.close();
        const RunResult r =
            run(modplay(), {(folder.path() / c.name).string(), "--seconds", "3", "--wav", wav()});
        EXPECT_EQ(r.exit_code, 0) << c.name << r.err;
    }
}
