// The tick clock, the rows and the order list, as timer_interrupt runs them.
#include <gtest/gtest.h>

#include "platform/bios_data_area.h"
#include "platform/pic_8259.h"
#include "tests/launcher/player_harness.h"

using namespace test_support;

namespace {

namespace bios_data = platform::bios_data;
// Each real-mode interrupt vector is four bytes, offset then segment, so one read32 here fetches
// the whole handler address.
constexpr std::uint32_t timer_vector_offset = 4 * platform::pic::timer_vector;

// Cells are addressed as pattern, row, channel. The single note sits in the first cell, so
// anything seen later comes from the clock and not from new notes.
ModuleBuilder one_note() {
    ModuleBuilder m;
    m.sample(1, {.words = 100}).cell(0, 0, 0, {.sample = 1, .period = c2});
    return m;
}

}  // namespace

// Tick k falls on interrupt 21 + 20k: tick 0 on 21, tick 6 (row 1 at the default speed) on 141.
// The other tests rely on this arithmetic.
TEST(TickClock, FirstTickIsARowTickOnThe21stInterrupt) {
    PlayerHarness run(one_note());
    run.start();
    run.run_to_interrupt(20);
    // Row 64 with a countdown of 1 is the state before any tick: the countdown runs out on the
    // first tick, and a row past the last one makes the player take a position from the order
    // list.
    EXPECT_EQ(player.row, 64);
    EXPECT_EQ(player.tick_countdown, 1);
    run.run_to_interrupt(21);
    // The row and the order position name what is read next, so both are already 1 while row 0 of
    // position 0 plays.
    EXPECT_EQ(player.row, 1);
    EXPECT_EQ(player.tick_countdown, 6);
    EXPECT_EQ(player.order_position, 1);
    EXPECT_EQ(run.channel(0).trigger, start_note);
}

// The row tick on interrupt 21 only leaves a request. The volume goes down on 25 and the voice is
// set up on 26, so the fade comes before the voice is touched.
TEST(TickClock, NotesFadeOnThe25thAndStartOnThe26thInterrupt) {
    PlayerHarness run(one_note());
    run.start();
    run.run_to_interrupt(30);
    for (int n = 1; n <= 24; ++n) EXPECT_TRUE(run.writes(n, 0, reg::voice_control).empty()) << n;
    // Ramp control 0Dh: stop, then down.
    EXPECT_EQ(run.writes(25, 0, reg::volume_control),
              (std::vector<std::uint16_t>{chip::volume_bit::halt, chip::volume_bit::decreasing}));
    EXPECT_TRUE(run.writes(25, 0, reg::voice_control).empty());
    // Voice control 00h: stop, stop after the new end and loop, then play once.
    EXPECT_EQ(run.writes(26, 0, reg::voice_control),
              (std::vector<std::uint16_t>{chip::voice_bit::halt, chip::voice_bit::halt, 0x00}));
    EXPECT_EQ(run.writes(26, 0, reg::frequency_control), (std::vector<std::uint16_t>{276}));
    // The start request is used up by the voice update, so later updates do not start the note
    // again.
    EXPECT_EQ(run.channel(0).trigger, trigger_none);
}

TEST(TickClock, TheTickIncrementGivesFiftyTicksASecond) {
    PlayerHarness run(one_note());
    run.start();
    // This is 2^32 / 20 rounded down. Twenty steps add up to 4,294,967,280, which is 16 short of
    // wrapping a 32-bit sum, and this agrees with the first tick coming on interrupt 21 and not
    // 20.
    EXPECT_EQ(player.tick_increment, 214'748'364u);
    // The timer's input of about 1,193,182 Hz divided by 1193 gives close to 1000 interrupts a
    // second, hence 20 per tick at 50 ticks a second.
    EXPECT_EQ(run.pc->pit().divisor(), 1193u);
}

TEST(Rows, LastTwentyInterruptsEachTickAndSixTicksARow) {
    PlayerHarness run(one_note());
    run.start();
    // A row lasts 6 ticks of 20 interrupts. For r = 1, interrupt 140 still belongs to row 0 and
    // interrupt 141 reads row 1, which leaves the row field at 2.
    for (int r = 1; r <= 4; ++r) {
        run.run_to_interrupt(20 + 120 * r);
        EXPECT_EQ(player.row, r) << r;
        run.run_to_interrupt(21 + 120 * r);
        EXPECT_EQ(player.row, r + 1) << r;
    }
}

// Speed 1 makes each tick a row, so the tick number is also the row number within the first
// pattern.
TEST(Rows, RowSixtyThreeIsFollowedByTheNextPositionsRowZero) {
    ModuleBuilder m;
    m.song({0, 1})
        .cell(0, 0, 0, {.effect = effect_speed_or_tempo, .param = 1})
        .cell(1, 0, 0, {.effect = effect_set_volume, .param = 0x20});
    PlayerHarness run(m);
    run.start();
    run.run_to_tick(63);
    // After row 63 the field rests at 64, and the order position moves on only with the next tick.
    EXPECT_EQ(player.row, 64);
    EXPECT_EQ(player.order_position, 1);
    run.run_to_tick(64);
    EXPECT_EQ(player.row, 1);
    EXPECT_EQ(player.order_position, 2);
    // The volume comes from pattern 1, which shows that the new position's row 0 is read on the
    // same tick that changes the position.
    EXPECT_EQ(run.channel(0).volume, 0x20);
}

// The song has 14 positions. A restart of 5 lies inside it and is used, while 120 and 127 lie
// beyond its end and lead back to position 0.
TEST(Rows, TheSongGoesOnAtItsRestartPosition) {
    const struct {
        std::uint8_t restart;
        int next;
    } cases[] = {{0, 0}, {127, 0}, {120, 0}, {5, 5}};
    for (const auto& c : cases) {
        ModuleBuilder m;
        // One tick per position: speed 1 and a break on every row 0.
        m.song(std::vector<std::uint8_t>(14, 0), c.restart)
            .cell(0, 0, 0, {.effect = effect_speed_or_tempo, .param = 1})
            .cell(0, 0, 1, {.effect = effect_pattern_break, .param = 0});
        PlayerHarness run(m);
        run.start();
        for (int k = 0; k < 14; ++k) {
            run.run_to_tick(k);
            EXPECT_EQ(player.order_position, k + 1);
        }
        // The order position is already one ahead of the one playing, hence the subtraction. Tick
        // 15 then shows that play moves forward from the restart point.
        run.run_to_tick(14);
        EXPECT_EQ(player.order_position - 1, c.next) << int{c.restart};
        run.run_to_tick(15);
        EXPECT_EQ(player.order_position - 1, c.next + 1) << int{c.restart};
    }
}

TEST(Rows, AllPatternsNamedInTheOrderTableAreRead) {
    // Position 1 lies beyond the song length and names pattern 3.
    ModuleBuilder m;
    // Both order entries are written first and the length is cut to 1 afterwards, so pattern 3 is
    // named but not played. Sample data follows the patterns in a module, so a pattern count that
    // ignored such entries would also misplace the samples.
    m.song({0, 3}).song_length(1).cell(3, 5, 2, {.effect = effect_set_volume, .param = 0x11});
    PlayerHarness run(m);
    EXPECT_EQ(player.song_length, 1);
    const std::uint8_t* pattern_3 = platform::memory(player.pattern_memory) + 3 * 1024;
    // A cell has 4 bytes and a row 4 cells, so row 5, channel 2 starts at byte 88 of the 1024-byte
    // pattern, and its parameter is the last byte, 91.
    EXPECT_EQ(pattern_3[(5 * 4 + 2) * 4 + 3], 0x11);
}

TEST(PlayerStop, PutsTheTimerAndVectorBackAndSilencesTheVoices) {
    PlayerHarness run(one_note());
    const std::uint32_t bios_vector = run.pc->memory().read32(timer_vector_offset);
    run.start();
    // Without this check the comparison after the stop would also pass if the vector had never
    // been changed.
    EXPECT_NE(run.pc->memory().read32(timer_vector_offset), bios_vector);
    run.run_to_interrupt(200);
    // Writes are filed under the number of the latest interrupt, so those made by player_stop are
    // found under this count.
    const int before = run.interrupts;
    player_stop();
    EXPECT_EQ(run.pc->memory().read32(timer_vector_offset), bios_vector);
    // 65536 is the timer's full count, the default rate the BIOS clock depends on.
    EXPECT_EQ(run.pc->pit().divisor(), 65536u);
    for (int v = 0; v < 20; ++v) {
        EXPECT_EQ(run.writes(before, v, reg::voice_control).back(), chip::voice_bit::halt) << v;
        EXPECT_EQ(run.writes(before, v, reg::volume_control).back(), chip::volume_bit::halt) << v;
    }
    run.pc->advance_to(run.pc->now() + 100 * 1'000'000'000LL);
    EXPECT_EQ(run.interrupts, before);
}

// 55 interrupts of 1193 timer counts are 65,615 counts, close to the 65,536 between BIOS clock
// ticks, so the time of day keeps nearly its usual pace while the player runs.
TEST(PlayerStart, CallsTheBiosClockEvery55thInterrupt) {
    PlayerHarness run(one_note());
    auto ticks = [&] {
        return run.pc->memory().read32(bios_data::segment * 16u + bios_data::timer_low);
    };
    const std::uint32_t at_start = ticks();
    run.start();
    // Interrupt 164 is one short of the third call: the first two came on 55 and 110, and the
    // third is due on 165.
    run.run_to_interrupt(55 * 3 - 1);
    EXPECT_EQ(ticks() - at_start, 2u);
    run.run_to_interrupt(55 * 3);
    EXPECT_EQ(ticks() - at_start, 3u);
}

TEST(Rows, PatternsBeyond64KBAreReadAndFoundAcrossSegments) {
    // Eight channels: 2 KB a pattern, so pattern 31 ends on the byte that the
    // loader reads on its own, and pattern 40 lies past the first 64 KB.
    ModuleBuilder m("8CHN", 8);
    // The song plays pattern 40 first. The break parameter is read as two decimal digits, so 0x63
    // means row 63, the last row of pattern 31.
    m.song({40, 31})
        .cell(31, 63, 7, {.effect = effect_set_volume, .param = 0x2A})
        .cell(40, 0, 7, {.effect = effect_set_volume, .param = 0x15})
        .cell(40, 0, 0, {.effect = effect_pattern_break, .param = 0x63});
    PlayerHarness run(m);
    EXPECT_EQ(platform::memory(player.pattern_memory)[0xFFFF], 0x2A);
    run.start();
    run.run_to_tick(0);
    EXPECT_EQ(run.channel(7).volume, 0x15);
    // The speed is still 6, so the row after the break is read on tick 6.
    run.run_to_tick(6);
    EXPECT_EQ(run.channel(7).volume, 0x2A);
}
