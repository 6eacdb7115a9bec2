// The tracker's rules, each through a small module played by the timer and
// checked against what ProTracker does: when rows start, how often a loop
// plays, what pitch the card gets.
#include <gtest/gtest.h>

#include <cmath>

#include "launcher/player/replay.h"
#include "launcher/player/tracker_tables.h"
#include "platform/pit_8253.h"
#include "tests/launcher/player_harness.h"

using namespace test_support;

namespace {

constexpr double interrupt_seconds = 1193.0 / platform::pit::input_hz;
constexpr double card_rate_hz = 617'400.0 / 20;
constexpr double pal_clock_hz = 3'546'895;

struct RowStart {
    int interrupt;  // since player_start
    int position;
    int row;
};

PlayerHarness tracker(const ModuleBuilder& m) {
    return PlayerHarness(m, true, rules_tracker);
}

// The rows read up to interrupt `last`, each with the interrupt that read it.
std::vector<RowStart> row_starts(PlayerHarness& run, int last) {
    std::vector<RowStart> rows;
    std::uint16_t seen = 0;
    for (int n = 1; n <= last; ++n) {
        run.run_to_interrupt(n);
        const auto& record = player.song_position;
        if (record.row_ticks == seen) continue;
        seen = record.row_ticks;
        rows.push_back({n, record.position, record.row});
    }
    return rows;
}

std::vector<int> rows_of(const std::vector<RowStart>& starts) {
    std::vector<int> rows;
    for (const RowStart& s : starts) rows.push_back(s.row);
    return rows;
}

// The pitch the card plays over interrupts [from, to) on voice 0, in Hz of
// the sample: Frequency Control as last written, averaged.
double heard_pitch_hz(const PlayerHarness& run, int from, int to) {
    std::uint16_t frequency = 0;
    for (int n = 0; n < from; ++n)
        for (std::uint16_t f : run.writes(n, 0, reg::frequency_control)) frequency = f;
    double sum = 0;
    for (int n = from; n < to; ++n) {
        for (std::uint16_t f : run.writes(n, 0, reg::frequency_control)) frequency = f;
        sum += frequency >> 1;
    }
    return sum / (to - from) / 512 * card_rate_hz;
}

double cents(double heard, double wanted) {
    return 1200 * std::log2(heard / wanted);
}

}  // namespace

// A tick lasts 2.5 s / tempo: each row starts on the first interrupt at or
// after its exact time. The intro's count of floor(2 tempo / 5) ticks
// against 1000 interrupts a second drifts instead.
TEST(TrackerTempo, RowsStartWithinAnInterruptOfTheirExactTime) {
    for (int tempo : {125, 130, 131, 137, 255}) {
        SCOPED_TRACE("tempo " + std::to_string(tempo));
        ModuleBuilder m;
        m.cell(0, 0, 0,
               {.effect = effect_speed_or_tempo, .param = static_cast<std::uint8_t>(tempo)})
            .cell(0, 0, 1, {.effect = effect_speed_or_tempo, .param = 2});
        PlayerHarness run = tracker(m);
        run.start();
        const auto starts = row_starts(run, 3000);
        ASSERT_GT(starts.size(), 40u);
        const double tick = 2.5 / tempo;
        for (std::size_t r = 1; r < starts.size(); ++r) {
            // Row 0 came with the first tick, at 2.5 s / 125 after the start.
            const double exact = 0.02 + 2 * static_cast<double>(r) * tick;
            const double late = starts[r].interrupt * interrupt_seconds - exact;
            EXPECT_GE(late, -1e-9) << "row " << r;
            EXPECT_LT(late, interrupt_seconds + 1e-6) << "row " << r;
        }
    }
    ModuleBuilder m;
    m.cell(0, 0, 0, {.effect = effect_speed_or_tempo, .param = 131})
        .cell(0, 0, 1, {.effect = effect_speed_or_tempo, .param = 2});
    PlayerHarness intro(m);
    intro.start();
    const auto starts = row_starts(intro, 3000);
    const double late = starts.back().interrupt * interrupt_seconds -
                        (0.02 + 2 * static_cast<double>(starts.size() - 1) * 2.5 / 131);
    EXPECT_GT(late, 0.015);  // 52 ticks a second for 52.4
}

// E60 on row 2, E62 on row 5: rows 2 to 5 play three times in all.
TEST(TrackerPatternLoop, PlaysTheLoopAgainAsOftenAsAsked) {
    ModuleBuilder m;
    m.song({0, 1})
        .cell(0, 0, 0, {.effect = effect_speed_or_tempo, .param = 1})
        .cell(0, 2, 1, {.effect = effect_extended, .param = 0x60})
        .cell(0, 5, 1, {.effect = effect_extended, .param = 0x62})
        .cell(0, 8, 2, {.effect = effect_pattern_break, .param = 0});
    PlayerHarness run = tracker(m);
    run.start();
    auto rows = rows_of(row_starts(run, 21 + 20 * 16));
    rows.resize(17);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5, 6, 7, 8}));

    PlayerHarness intro(m);
    intro.start();
    auto plain = rows_of(row_starts(intro, 21 + 20 * 8));
    EXPECT_EQ(plain, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// A loop that ends on the pattern's last row plays again too: the row
// reaching the end is no jump or break.
TEST(TrackerPatternLoop, EndingOnTheLastRowPlaysAgain) {
    ModuleBuilder m;
    m.song({0, 1})
        .cell(0, 0, 0, {.effect = effect_speed_or_tempo, .param = 1})
        .cell(0, 0, 1, {.effect = effect_extended, .param = 0x60})
        .cell(0, 63, 1, {.effect = effect_extended, .param = 0x61});
    PlayerHarness run = tracker(m);
    run.start();
    const auto starts = row_starts(run, 21 + 20 * 129);
    ASSERT_GE(starts.size(), 129u);
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(starts[static_cast<std::size_t>(i)].position, 0) << "row start " << i;
        EXPECT_EQ(starts[static_cast<std::size_t>(i)].row, i % 64) << "row start " << i;
    }
    EXPECT_EQ(starts[128].position, 1);
    EXPECT_EQ(starts[128].row, 0);
}

// E6y with no E60 before it goes back to row 0; the count starts afresh
// once the loop is done.
TEST(TrackerPatternLoop, WithoutAStartGoesBackToRowZero) {
    ModuleBuilder m;
    m.song({0, 1})
        .cell(0, 0, 0, {.effect = effect_speed_or_tempo, .param = 1})
        .cell(0, 1, 1, {.effect = effect_extended, .param = 0x61})
        .cell(0, 2, 2, {.effect = effect_pattern_break, .param = 0});
    PlayerHarness run = tracker(m);
    run.start();
    auto rows = rows_of(row_starts(run, 21 + 20 * 5));
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 0, 1, 2, 0}));
}

// EE2 at speed 2: the row lasts three times two ticks, its note starts once,
// and a fine slide beside it slides on each of the three.
TEST(TrackerPatternDelay, PlaysTheRowYMoreTimes) {
    ModuleBuilder m;
    m.sample(1, {.words = 1500})
        .cell(0, 0, 0, {.effect = effect_speed_or_tempo, .param = 2})
        .cell(0, 1, 0, {.sample = 1, .period = c2, .effect = effect_extended, .param = 0x12})
        .cell(0, 1, 1, {.effect = effect_extended, .param = 0xE2});
    PlayerHarness run = tracker(m);
    run.start();
    const auto starts = row_starts(run, 21 + 20 * 12);
    ASSERT_GE(starts.size(), 4u);
    EXPECT_EQ(starts[1].interrupt, 21 + 20 * 2);
    EXPECT_EQ(starts[2].interrupt, 21 + 20 * 8);
    EXPECT_EQ(starts[2].row, 2);
    EXPECT_EQ(run.channel(0).period, c2 - 3 * 2);
    int restarts = 0;
    for (int n = 0; n <= run.interrupts; ++n)
        for (std::uint16_t v : run.writes(n, 0, reg::voice_control)) restarts += v == 0x00;
    EXPECT_EQ(restarts, 1);
}

// Notes beyond C-1 and B-3 play at their own pitch, in the octaves the 6-
// and 8-channel trackers use, to within 5 cents of the Amiga's.
TEST(TrackerPeriods, NotesBeyondTheIntrosRangePlayAtTheirPitch) {
    const struct {
        std::uint16_t period;
        std::uint8_t finetune;
        std::uint16_t played;
    } cases[] = {{1712, 0, 1712}, {1800, 0, 1712}, {907, 0, 906}, {856, 0, 856},
                 {428, 0, 428},   {113, 0, 113},   {107, 0, 107}, {56, 0, 56},
                 {40, 0, 56},     {1712, 8, 1814}, {56, 7, 54},   {428, 15, 431}};
    for (const auto& c : cases) {
        SCOPED_TRACE("period " + std::to_string(c.period) + " finetune " +
                     std::to_string(c.finetune));
        ModuleBuilder m;
        m.sample(1, {.words = 1500, .finetune = c.finetune, .loop_start = 0, .loop_length = 1500})
            .cell(0, 0, 0, {.sample = 1, .period = c.period});
        PlayerHarness run = tracker(m);
        run.start();
        run.run_to_interrupt(26 + 200);
        EXPECT_EQ(run.channel(0).period, c.played);
        EXPECT_NEAR(cents(heard_pitch_hz(run, 26, 26 + 200), pal_clock_hz / c.played), 0, 5);
    }
    // The intro's rules hold the same notes to C-1 and B-3.
    ModuleBuilder m;
    m.sample(1, {.words = 1500}).cell(0, 0, 0, {.sample = 1, .period = 1712});
    PlayerHarness intro(m);
    intro.start();
    intro.run_to_tick(0);
    EXPECT_EQ(intro.channel(0).period, 856);
}

// Slides stop at ProTracker's 113 and 856 in a 4-channel module; a 6- or
// 8-channel module slides over its five octaves.
TEST(TrackerPeriods, SlidesStopAtTheTrackersLimits) {
    const struct {
        const char* signature;
        int channels;
        std::uint8_t effect;
        std::uint16_t limit;
    } cases[] = {{"M.K.", 4, effect_slide_up, 113},
                 {"M.K.", 4, effect_slide_down, 856},
                 {"8CHN", 8, effect_slide_up, 56},
                 {"8CHN", 8, effect_slide_down, 1712}};
    for (const auto& c : cases) {
        ModuleBuilder m(c.signature, c.channels);
        m.sample(1, {.words = 1500})
            .cell(0, 0, 0, {.sample = 1, .period = c2, .effect = c.effect, .param = 0xFF});
        for (int r = 1; r < 8; ++r) m.cell(0, r, 0, {.effect = c.effect, .param = 0xFF});
        PlayerHarness run = tracker(m);
        run.start();
        run.run_to_tick(47);
        EXPECT_EQ(run.channel(0).period, c.limit) << c.signature << " " << int{c.effect};
    }
}

// 047 on C-2: the row's ticks play C-2, E-2, G-2, C-2, ... and the next
// row's first tick plays C-2 again, where the intro's rules keep G-2.
TEST(TrackerArpeggio, PlaysTheBaseNoteOnEveryThirdTickFromTheRowsFirst) {
    ModuleBuilder m = note_with(effect_arpeggio, 0x47);
    m.cell(0, 1, 0, {.effect = effect_arpeggio, .param = 0x47});
    PlayerHarness run = tracker(m);
    run.start();
    const std::uint16_t periods[] = {c2, e2, g2, c2, e2, g2, c2, e2};
    for (int k = 0; k < 8; ++k) {
        run.run_to_tick(k);
        EXPECT_EQ(run.channel(0).step, tracker_step(periods[k])) << "tick " << k;
    }
    PlayerHarness intro(m);
    intro.start();
    intro.run_to_tick(6);
    EXPECT_EQ(intro.channel(0).frequency, player.pitch_table[g2]);
}

// 4A4 on C-2 (period 428): the position is used, then advances by 40; its
// first half raises the period, so the pitch goes down first.
TEST(TrackerVibrato, SwingsDownFirstFromTheNotesOwnPitch) {
    ModuleBuilder m = note_with(effect_vibrato, 0xA4);
    PlayerHarness run = tracker(m);
    run.start();
    const std::uint16_t periods[] = {428, 434, 435, 429, 423};
    for (int k = 1; k <= 5; ++k) {
        run.run_to_tick(k);
        EXPECT_EQ(run.channel(0).step, tracker_step(periods[k - 1])) << "tick " << k;
        EXPECT_EQ(run.channel(0).period, c2);
    }
}

// 7xy swings the volume the card plays, not the channel's volume.
TEST(TrackerTremolo, SwingsTheHeardVolume) {
    ModuleBuilder m = note_with(effect_tremolo, 0x88, {.words = 1500, .volume = 32});
    PlayerHarness run = tracker(m);
    run.start();
    // Tick 1 takes position 0; ticks 2 and 3 positions 32 and 64.
    const int heard[] = {32, 32, 32 + (180 * 8 >> 6), 32 + (255 * 8 >> 6)};
    for (int k = 0; k < 4; ++k) {
        run.run_to_tick(k);
        EXPECT_EQ(run.channel(0).volume, 32);
        EXPECT_EQ(heard_volume(run.channel(0)), heard[k]) << "tick " << k;
    }
}

// What an effect with a 0 parameter takes from before.
TEST(TrackerEffectMemory, ZeroParametersTakeTheRememberedValues) {
    ModuleBuilder m;
    m.sample(1, {.words = 3000})
        .cell(0, 0, 0, {.sample = 1, .period = c2, .effect = effect_sample_offset, .param = 0x05})
        .cell(0, 1, 0, {.sample = 1, .period = c2, .effect = effect_sample_offset, .param = 0x00})
        .cell(0, 2, 0, {.period = g2, .effect = effect_tone_portamento, .param = 0x03})
        .cell(0, 3, 0, {.effect = effect_tone_portamento, .param = 0x00})
        .cell(0, 4, 0, {.effect = effect_vibrato, .param = 0xA4})
        .cell(0, 5, 0, {.effect = effect_vibrato, .param = 0x08})
        .cell(0, 6, 0, {.effect = effect_vibrato, .param = 0x00});
    PlayerHarness run = tracker(m);
    run.start();
    run.run_to_tick(0);
    EXPECT_EQ(run.channel(0).start_offset, 1280);
    run.run_to_tick(6);
    EXPECT_EQ(run.channel(0).start_offset, 1280);
    run.run_to_tick(17);
    EXPECT_EQ(run.channel(0).period, c2 - 5 * 3);
    run.run_to_tick(23);
    EXPECT_EQ(run.channel(0).period, c2 - 10 * 3);
    run.run_to_tick(24);
    EXPECT_EQ(run.channel(0).effect_param, 0xA4);
    run.run_to_tick(30);
    EXPECT_EQ(run.channel(0).effect_param, 0xA8);
    run.run_to_tick(36);
    EXPECT_EQ(run.channel(0).effect_param, 0xA8);
}

// 9xx past the end: a looping sample plays its loop, another nothing; the
// intro's rules start both at the last byte.
TEST(TrackerSampleOffset, PastTheEndPlaysTheLoopOrNothing) {
    const struct {
        SampleHeader sample;
        int offset;
    } cases[] = {{{.words = 1000, .loop_start = 300, .loop_length = 700}, 600},
                 {{.words = 1000}, 1999},
                 {{.words = 5000}, 0x20 * 256}};
    for (const auto& c : cases) {
        PlayerHarness run = tracker(note_with(effect_sample_offset, 0x20, c.sample));
        run.start();
        run.run_to_tick(0);
        EXPECT_EQ(run.channel(0).start_offset, c.offset) << c.sample.words;
    }
}

// The song goes on at its restart byte when that lies within the song.
TEST(TrackerSong, GoesOnAtARestartByteWithinTheSong) {
    const struct {
        std::uint8_t restart;
        int tracker_next;
        int intro_next;
    } cases[] = {{5, 5, 5}, {13, 13, 13}, {14, 0, 14}, {119, 0, 119}, {127, 0, 0}};
    for (const auto& c : cases) {
        for (Rules rules : {rules_tracker, rules_intro}) {
            ModuleBuilder m;
            m.song(std::vector<std::uint8_t>(14, 0), c.restart)
                .cell(0, 0, 0, {.effect = effect_speed_or_tempo, .param = 1})
                .cell(0, 0, 1, {.effect = effect_pattern_break, .param = 0});
            PlayerHarness run(m, true, rules);
            run.start();
            run.run_to_tick(14);
            EXPECT_EQ(player.order_position - 1,
                      rules == rules_tracker ? c.tracker_next : c.intro_next)
                << int{c.restart} << (rules == rules_tracker ? " tracker" : " intro");
        }
    }
}

// Bxx and Dxx on one row: a Bxx after the Dxx (in a later channel) sends
// the next pattern to row 0, one before it keeps the break's row; a break
// beyond row 63 is row 0.
TEST(TrackerJumps, PositionJumpAndBreakOnOneRow) {
    const struct {
        int jump_channel;
        int break_channel;
        std::uint8_t break_param;
        int row;
    } cases[] = {{1, 2, 0x10, 10}, {2, 1, 0x10, 0}, {1, 2, 0x64, 0}, {-1, 2, 0x5F, 0}};
    for (const auto& c : cases) {
        ModuleBuilder m = note_with(effect_speed_or_tempo, 1);
        if (c.jump_channel >= 0)
            m.cell(0, 10, c.jump_channel, {.effect = effect_position_jump, .param = 0x05});
        m.cell(0, 10, c.break_channel, {.effect = effect_pattern_break, .param = c.break_param});
        PlayerHarness run = tracker(m);
        run.start();
        run.run_to_tick(11);
        EXPECT_EQ(player.order_position, c.jump_channel >= 0 ? 6 : 2);
        EXPECT_EQ(player.row, c.row + 1) << c.jump_channel << " " << int{c.break_param};
    }
}

// On tick 0: EC0 cuts at once, by volume; E9y restarts when the row gives no
// note; EDy needs a note to start.
TEST(TrackerTickZero, CutRetriggerAndDelayAsTheTrackerTakesThem) {
    PlayerHarness cut = tracker(note_with(effect_extended, 0xC0));
    cut.start();
    cut.run_to_tick(0);
    EXPECT_EQ(cut.channel(0).volume, 0);
    EXPECT_EQ(cut.channel(0).period, c2);

    ModuleBuilder retrigger = note_with(0, 0);
    retrigger.cell(0, 1, 0, {.effect = effect_extended, .param = 0x93});
    PlayerHarness again = tracker(retrigger);
    again.start();
    std::vector<int> restarting;
    for (int k = 6; k < 12; ++k) {
        again.run_to_tick(k);
        if (again.channel(0).trigger == start_note) restarting.push_back(k);
    }
    EXPECT_EQ(restarting, (std::vector<int>{6, 9}));

    ModuleBuilder delay = note_with(0, 0);
    delay.cell(0, 1, 0, {.effect = effect_extended, .param = 0xD2});
    PlayerHarness empty = tracker(delay);
    empty.start();
    empty.run_to_tick(8);
    EXPECT_EQ(empty.channel(0).trigger, trigger_none);
}

// The tracker's volumes run to 64; the intro's stop at 63.
TEST(TrackerVolume, RunsTo64) {
    for (Rules rules : {rules_tracker, rules_intro}) {
        ModuleBuilder m = note_with(effect_set_volume, 0x40, {.words = 100, .volume = 64});
        m.cell(0, 1, 0, {.effect = effect_volume_slide, .param = 0xF0});
        PlayerHarness run(m, true, rules);
        run.start();
        const int highest = rules == rules_tracker ? 64 : 63;
        run.run_to_tick(0);
        EXPECT_EQ(run.channel(0).volume, highest);
        run.run_to_tick(11);
        EXPECT_EQ(run.channel(0).volume, highest);
    }
}
