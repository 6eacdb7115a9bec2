// MODPLAY, the standalone player's program: its command tail, and how it
// ends, run on a fresh PC in a fresh process for each case.
#include "launcher/modplay_program.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>

#include "host/modplay/song_watch.h"
#include "launcher/player/effects.h"
#include "pc/machine.h"
#include "platform/song_position.h"
#include "tests/launcher/module_builder.h"
#include "tests/support/support.h"

namespace {

constexpr pc::Time second = pc::picoseconds_per_second;
constexpr std::uint8_t space_scan_code = 0x39;

// Speed 3; row 2 breaks to row 5 of the next position, which is the same one.
void write_one_position_song(const std::filesystem::path& file) {
    test_support::ModuleBuilder m;
    m.song({0})
        .sample(1, {.words = 200})
        .cell(0, 0, 0, {.sample = 1, .period = 428, .effect = effect_speed_or_tempo, .param = 3})
        .cell(0, 2, 1, {.effect = effect_pattern_break, .param = 0x05});
    m.write(file);
}

// Runs MODPLAY with `tail` on a drive holding SONG.MOD, pressing a key once
// `key_at` has passed; returns the return code, the virtual time it ended at
// and where the song was.
std::string run_modplay(const std::string& tail, pc::Time key_at = pc::never) {
    return test_support::in_fresh_process([&] {
        test_support::TempFolder drive;
        write_one_position_song(drive.path() / "SONG.MOD");
        pc::Machine machine(pc::PcOptions{drive.path(), 0x220});
        bool pressed = false;
        machine.set_wait_hook([&] {
            if (pressed || machine.now() < key_at) return;
            machine.send_key_byte(space_scan_code, machine.now());
            pressed = true;
        });
        const int code = machine.run(krv_modplay_entry, tail);
        const platform::SongPosition at = host::read_song_position(machine);
        return std::to_string(code) + " after " + std::to_string(machine.now() / (second / 10)) +
               " tenths, passes " + std::to_string(at.passes) + ", position " +
               std::to_string(at.position) + " row " + std::to_string(at.row);
    });
}

TEST(ModplayProgram, RefusesACommandTailThatDoesNotRead) {
    const std::string refused = std::to_string(bad_command_line) + " ";
    for (const char* tail :
         {"", " ", " SONG.MOD", " SONG.MOD 22", " SONG.MOD 2G0", " SONG.MOD 220 /X",
          " SONG.MOD 220 /L /L", " SONG.MOD 220 /LL", " SONG.MOD 220 /R", " SONG.MOD 220 /R1x",
          " SONG.MOD 220 /R12345", " LONGER_NAME.MOD 220"}) {
        SCOPED_TRACE(std::string("tail \"") + tail + "\"");
        EXPECT_EQ(run_modplay(tail).rfind(refused, 0), 0u);
    }
}

TEST(ModplayProgram, EndsWithTheLoadersErrorForAMissingFile) {
    EXPECT_EQ(run_modplay(" NONE.MOD 220").rfind("1 ", 0), 0u);
}

// The break on row 2 goes to row 5 of position 0 again: the song has come round.
TEST(ModplayProgram, EndsWhereTheSongComesRound) {
    const std::string ended = run_modplay(" SONG.MOD 220");
    EXPECT_NE(ended.find("passes 1, position 0 row 5"), std::string::npos) << ended;
    EXPECT_EQ(ended.rfind("0 after ", 0), 0u) << ended;
}

TEST(ModplayProgram, PlaysTheSongAgainAsOftenAsRAsks) {
    const std::string ended = run_modplay(" SONG.MOD 220 /R2");
    EXPECT_NE(ended.find("passes 3, position 0 row 5"), std::string::npos) << ended;
}

TEST(ModplayProgram, LoopsUntilAKeyWithL) {
    const std::string looped = run_modplay(" song.mod 220 /l", 3 * second);
    EXPECT_EQ(looped.rfind("0 after 30 tenths", 0), 0u) << looped;
}

// The record's tick counts the ticks since its row was read: 0 on the row's
// own tick, then one up on each, to speed - 1 at speed 3 (the first row may
// still run at the speed before it).
TEST(ModplayProgram, TheRecordCountsTheTicksOfEachRow) {
    const std::string ticks = test_support::in_fresh_process([] {
        test_support::TempFolder drive;
        write_one_position_song(drive.path() / "SONG.MOD");
        pc::Machine machine(pc::PcOptions{drive.path(), 0x220});
        std::string seen;  // one line a row: its ticks
        std::optional<platform::SongPosition> last;
        machine.set_service(second / 1000, [&](pc::Time) {
            const platform::SongPosition at = host::read_song_position(machine);
            if (last && at.row_ticks == last->row_ticks && at.tick == last->tick) return;
            if (!last || at.row_ticks != last->row_ticks) seen += seen.empty() ? "" : "\n";
            seen += std::to_string(at.tick);
            last = at;
        });
        machine.run(krv_modplay_entry, " SONG.MOD 220");
        return seen;
    });
    std::istringstream rows(ticks);
    std::string row;
    std::getline(rows, row);
    EXPECT_EQ(row.front(), '0') << ticks;
    int later_rows = 0;
    while (std::getline(rows, row)) {
        EXPECT_EQ(row, "012") << ticks;
        ++later_rows;
    }
    EXPECT_GE(later_rows, 3) << ticks;
}

}  // namespace
