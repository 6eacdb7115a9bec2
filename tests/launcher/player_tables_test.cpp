// The player's tables: the pitch table card_init builds and the fixed ones.
#include <gtest/gtest.h>

#include <cmath>

#include "launcher/player/tables.h"
#include "tests/launcher/player_harness.h"

using namespace test_support;

// Value times period stays near 118,100, so half the period doubles the value: 856 gives 138, 428
// gives 276 and 214 gives 552. The period is the index itself, and the entries checked below 108
// hold 0.
TEST(PitchTable, HoldsTheFrequencyOfEveryPeriod) {
    PlayerHarness run(ModuleBuilder{}, false);
    const struct {
        int period;
        std::uint16_t value;
    } cases[] = {{0, 0},     {107, 0},   {108, 1094}, {113, 1045}, {214, 552},
                 {428, 276}, {856, 138}, {907, 130},  {908, 130}};
    for (const auto& c : cases) EXPECT_EQ(player.pitch_table[c.period], c.value) << c.period;
}

// A period between two notes goes to the lower-pitched one, which has the larger period: 114 is
// past 113 (note 35) and so belongs to 120 (note 34). Periods shorter than the highest note's stay
// at 35.
TEST(NoteTable, GivesTheNoteOfTheNearestPeriodNotBelow) {
    const struct {
        int period;
        int note;
    } cases[] = {{0, 35},   {100, 35}, {113, 35}, {114, 34}, {120, 34}, {121, 33},
                 {428, 12}, {431, 11}, {808, 1},  {809, 0},  {856, 0}};
    for (const auto& c : cases) EXPECT_EQ(note_table[c.period], c.note) << c.period;
    // note_of also takes periods above 856 and gives the lowest note for them.
    EXPECT_EQ(note_of(1000), 0);
}

// Finetune is a signed four-bit number, so row 8 means -8, a full semitone down. Its first period,
// 907, has no partner in row 0, which is why the loop starts at 1.
TEST(PeriodTable, FinetuneMinusEightIsRowZeroOneNoteUp) {
    EXPECT_EQ(period_table[8][0], 907);
    for (int n = 1; n < note_count; ++n) EXPECT_EQ(period_table[8][n], period_table[0][n - 1]);
}

// The entries rise from 0 to 255 at index 16 and fall again. They carry no sign, so the other half
// of the wave is not in the table.
TEST(VibratoTable, IsHalfASine) {
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(vibrato_table[i],
                  static_cast<int>(std::floor(255 * std::sin(3.14159265358979 * i / 32) + 0.5)))
            << i;
}
