// The effects, each through a module of a few cells played by the timer.
#include <gtest/gtest.h>

#include "launcher/player/replay.h"
#include "launcher/player/tables.h"
#include "tests/launcher/player_harness.h"
#include "tests/pc/gf1_rig.h"

using namespace test_support;

namespace {

// Looks the period up in the global player, which each new PlayerHarness resets, so call it while
// the harness under test is the latest one built.
std::uint16_t pitch(std::uint16_t period) {
    return player.pitch_table[period];
}

}  // namespace

// The parameter is taken as a plain number and capped: 0x40 is 64 and becomes 63, while 0x20 stays
// 32.
TEST(SetVolume, IsLimitedTo63) {
    const struct {
        std::uint8_t param;
        int volume;
    } cases[] = {{0x40, 63}, {0x3F, 63}, {0x20, 32}, {0x00, 0}, {0xFF, 63}};
    for (const auto& c : cases) {
        PlayerHarness run(note_with(effect_set_volume, c.param));
        run.start();
        run.run_to_tick(0);
        EXPECT_EQ(run.channel(0).volume, c.volume) << int{c.param};
    }
}

// The note carries no volume effect here, so the cap has to act on the volume taken from the
// sample header.
TEST(SetVolume, SampleVolume64PlaysAs63) {
    PlayerHarness run(note_with(0, 0, {.words = 100, .volume = 64}));
    run.start();
    run.run_to_tick(0);
    EXPECT_EQ(run.channel(0).volume, 63);
}

// The two hex digits are read as tens and units: 0x32 gives 3 * 10 + 2 = 32. A digit above 9 still
// counts, so 0x5F gives 50 + 15 = 65, which is held to the last row, 63.
TEST(PatternBreak, StartsTheNextPatternAtTheDecimalRow) {
    const struct {
        std::uint8_t param;
        int row;
    } cases[] = {{0x32, 32}, {0x5F, 63}, {0x99, 63}, {0x0A, 10}, {0x00, 0}};
    for (const auto& c : cases) {
        PlayerHarness run(note_with(effect_pattern_break, c.param));
        run.start();
        run.run_to_tick(0);
        // The break moves the row counter past the last row at once. The pattern change itself
        // waits until the six ticks of row 0 are over.
        EXPECT_EQ(player.row, 64);
        run.run_to_tick(6);
        // Both counters already point one past what is playing: with row 32 of position 1 just
        // read, row is 33 and order_position is 2.
        EXPECT_EQ(player.row, c.row + 1) << int{c.param};
        EXPECT_EQ(player.order_position, 2);
    }
}

TEST(PositionJump, GoesToThePositionWithOrWithoutABreakRow) {
    for (bool with_break : {false, true}) {
        // At speed 1 every tick reads a row, so tick 10 reads row 10, where the jump stands, and
        // tick 11 reads the first row after it.
        ModuleBuilder m = note_with(effect_speed_or_tempo, 1);
        m.cell(0, 10, 1, {.effect = effect_position_jump, .param = 0x05});
        if (with_break) m.cell(0, 10, 2, {.effect = effect_pattern_break, .param = 0x10});
        PlayerHarness run(m);
        run.start();
        run.run_to_tick(10);
        EXPECT_EQ(player.row, 64);
        run.run_to_tick(11);
        EXPECT_EQ(player.order_position, 6);
        // Break parameter 0x10 means decimal row 10, so the counter stands at 11 once that row is
        // read. Without a break the new position starts at row 0.
        EXPECT_EQ(player.row, with_break ? 11 : 1);
    }
}

TEST(SetSpeed, ChangesTicksPerRowFromTheCurrentRow) {
    PlayerHarness run(note_with(effect_speed_or_tempo, 0x03));
    run.start();
    run.run_to_tick(0);
    EXPECT_EQ(player.speed, 3);
    // The countdown is reloaded after the row's effects are taken, so the new speed already holds
    // for row 0: it lasts ticks 0 to 2 and row 1 is read on tick 3.
    EXPECT_EQ(player.tick_countdown, 3);
    run.run_to_tick(2);
    EXPECT_EQ(player.row, 1);
    run.run_to_tick(3);
    EXPECT_EQ(player.row, 2);
}

// Parameters below 0x20 set the speed, and 0 changes nothing. From 0x20 up they set a tempo,
// turned into whole ticks a second as floor(2 * tempo / 5): 0x82 is 130 and gives 52, 0x20 is 32
// and gives 12.
TEST(SetSpeed, TempoSetsTheTickRate) {
    const struct {
        std::uint8_t param;
        int speed;
        std::uint32_t hz;
    } cases[] = {{0x06, 6, 50}, {0x7D, 6, 50},  {0x82, 6, 52}, {0x96, 6, 60},
                 {0x20, 6, 12}, {0xFF, 6, 102}, {0x00, 6, 50}, {0x1F, 31, 50}};
    for (const auto& c : cases) {
        PlayerHarness run(note_with(effect_speed_or_tempo, c.param));
        run.start();
        // Tick 0 is as far as this may go with run_to_tick, whose 20 interrupts a tick hold at 50
        // ticks a second and not after a tempo change.
        run.run_to_tick(0);
        EXPECT_EQ(player.speed, c.speed) << int{c.param};
        EXPECT_EQ(player.tick_increment, ticks_per_second_increment(c.hz)) << int{c.param};
    }
}

// The offset is the parameter times 256 bytes, held to the sample's last byte. A sample of 1500
// words has 3000 bytes, so 0x05 gives 1280, while 0x0C would give 3072 and ends at 2999. An empty
// sample stays at 0.
TEST(SampleOffset, StartsThePlayInsideTheSample) {
    const struct {
        std::uint8_t param;
        std::uint16_t words;
        int offset;
    } cases[] = {
        {0x00, 1500, 0}, {0x05, 1500, 1280}, {0x20, 1500, 2999}, {0x0C, 1500, 2999}, {0x01, 0, 0}};
    for (const auto& c : cases) {
        PlayerHarness run(note_with(effect_sample_offset, c.param, {.words = c.words}));
        run.start();
        run.run_to_tick(0);
        EXPECT_EQ(run.channel(0).start_offset, c.offset) << int{c.param};
        run.run_to_voice_update(0);
        EXPECT_EQ(run.address_written(26, 0, reg::current_location_high), c.offset) << int{c.param};
        // The voice update uses the offset up, so a later note does not inherit it.
        EXPECT_EQ(run.channel(0).start_offset, 0);
    }
}

// Which of the ticks 1..5 of row 0 leave a start_note for the voice update.
std::vector<int> restarting_ticks(std::uint8_t param) {
    PlayerHarness run(note_with(effect_extended, param));
    run.start();
    std::vector<int> ticks;
    // Tick 0 is left out because the row's own note may trigger there. Ticks 1 to 5 are the rest
    // of the row at the default speed of 6.
    for (int k = 1; k <= 5; ++k) {
        run.run_to_tick(k);
        // The trigger must be read here, right after the tick: the voice update five interrupts
        // later consumes it.
        if (run.channel(0).trigger == start_note) ticks.push_back(k);
    }
    return ticks;
}

// Counting begins anew with the row, so E93 restarts on tick 3 alone, as tick 6 already belongs to
// row 1.
TEST(Retrigger, RestartsTheNoteEveryYTicks) {
    EXPECT_EQ(restarting_ticks(0x93), std::vector<int>{3});
    EXPECT_EQ(restarting_ticks(0x92), (std::vector<int>{2, 4}));
    EXPECT_EQ(restarting_ticks(0x90), std::vector<int>{});
}

TEST(NoteDelay, StartsTheNoteOnTickY) {
    EXPECT_EQ(restarting_ticks(0xD2), std::vector<int>{2});
    // A delay of 7 lies beyond the six ticks of the row, so the note is dropped. With a delay of 0
    // it starts on tick 0, which the list does not cover and the next harness checks.
    EXPECT_EQ(restarting_ticks(0xD7), std::vector<int>{});
    EXPECT_EQ(restarting_ticks(0xD0), std::vector<int>{});
    PlayerHarness run(note_with(effect_extended, 0xD0));
    run.start();
    run.run_to_tick(0);
    EXPECT_EQ(run.channel(0).trigger, start_note);

    PlayerHarness delayed(note_with(effect_extended, 0xD2));
    delayed.start();
    delayed.run_to_tick(0);
    EXPECT_EQ(delayed.channel(0).trigger, trigger_none);
    // The period is held back together with the trigger, so until tick 2 the channel shows no sign
    // of the coming note.
    EXPECT_EQ(delayed.channel(0).period, 0);
    delayed.run_to_tick(2);
    EXPECT_EQ(delayed.channel(0).period, c2);
    EXPECT_EQ(delayed.channel(0).frequency, pitch(c2));
}

TEST(NoteCut, StopsThePitchOnTickY) {
    PlayerHarness run(note_with(effect_extended, 0xC2));
    run.start();
    run.run_to_tick(1);
    EXPECT_EQ(run.channel(0).period, c2);
    run.run_to_tick(2);
    EXPECT_EQ(run.channel(0).period, 0);
    EXPECT_EQ(run.channel(0).frequency, 0);

    // Under these rules a cut on tick 0 has no effect, and the note sounds through the whole row.
    PlayerHarness never(note_with(effect_extended, 0xC0));
    never.start();
    never.run_to_tick(5);
    EXPECT_EQ(never.channel(0).period, c2);
}

// A cut leaves the voice standing on the byte it reached, at its volume: the
// DAC holds that offset, the line out lets it drain away.
TEST(NoteCut, LeavesNoOffsetOnTheLineOut) {
    std::vector<std::uint8_t> square(64);
    // Neither half of the wave is zero, so the voice stops on a byte with an offset wherever the
    // cut falls.
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = i < 32 ? 100 : 0xEC;  // -20
    ModuleBuilder m;
    m.song({0, 1, 2, 3, 4, 5, 6})
        .sample(1, {.words = 32, .loop_start = 0, .loop_length = 32}, square)
        .cell(0, 0, 0, {.sample = 1, .period = c2, .effect = effect_extended, .param = 0xC2});
    PlayerHarness run(m);
    test_gf1::CollectingSink dac, line;
    run.pc->gf1()->set_dac_sink(&dac);
    run.pc->gf1()->set_sound_sink(&line);
    run.start();
    run.run_to_tick(3);
    ASSERT_EQ(run.channel(0).frequency, 0);
    const std::size_t cut = line.frames();
    run.run_to_tick(3 + 50);  // a second
    // Adding both sides keeps the check independent of where the voice is panned.
    const int held = dac.left(dac.frames() - 1) + dac.right(dac.frames() - 1);
    EXPECT_NE(held, 0);
    // The line out gets 0.6 s from the cut to settle. The run lasts a full second past tick 3,
    // which leaves frames to examine after that.
    const std::size_t drained = cut + static_cast<std::size_t>(0.6 * line.rate_hz());
    ASSERT_LT(drained, line.frames());
    EXPECT_TRUE(line.silent_from(drained));
}

TEST(PortamentoUp, AfterANoteCutStartsAgainAtTheHighestPitch) {
    ModuleBuilder m = note_with(effect_extended, 0xC1);
    m.cell(0, 1, 0, {.effect = effect_slide_up, .param = 0x01});
    PlayerHarness run(m);
    run.start();
    // Tick 6 reads row 1 but does not slide yet, so the period is still 0 from the cut. The slide
    // on tick 7 ends at the limit, 113.
    run.run_to_tick(6);
    EXPECT_EQ(run.channel(0).period, 0);
    run.run_to_tick(7);
    EXPECT_EQ(run.channel(0).period, 113);
    EXPECT_EQ(run.channel(0).frequency, pitch(113));
}

TEST(Portamento, StopsAtTheEndsOfTheFinetuneRow) {
    PlayerHarness up(note_with(effect_slide_up, 0xFF));
    up.start();
    // Two slides of 255 pass the limit either way: 428 goes to 173 and then stops at 113, or to
    // 683 and then stops at 856.
    up.run_to_tick(2);
    EXPECT_EQ(up.channel(0).period, 113);
    PlayerHarness down(note_with(effect_slide_down, 0xFF));
    down.start();
    down.run_to_tick(2);
    EXPECT_EQ(down.channel(0).period, 856);
    PlayerHarness fine(note_with(effect_extended, 0x15));
    fine.start();
    fine.run_to_tick(0);
    EXPECT_EQ(fine.channel(0).period, c2 - 5);
}

TEST(Arpeggio, TakesItsBaseFromTheNoteOfTheFinetunedPeriod) {
    // Finetune -1: C-2 is 431 in its row, and note_table[431] is B-1.
    PlayerHarness run(note_with(effect_arpeggio, 0x37, {.words = 100, .finetune = 15}));
    run.start();
    run.run_to_tick(0);
    const ChannelRecord& ch = run.channel(0);
    EXPECT_EQ(ch.period, 431);
    // The base is the B-1 found through note_table, a semitone below the 431 being played. The
    // other two are 3 and 7 notes above its index 11, hence 14 and 18.
    EXPECT_EQ(ch.arpeggio_periods[0], 457);
    EXPECT_EQ(ch.arpeggio_periods[1], period_table[15][14]);
    EXPECT_EQ(ch.arpeggio_periods[2], period_table[15][18]);
    EXPECT_EQ(ch.frequency, pitch(431));
    // Tick 0 plays the note's own 431, and from tick 1 the step is the tick modulo 3, so the base
    // of 457 is first heard on tick 3.
    const int steps[] = {1, 2, 0, 1, 2};
    for (int k = 1; k <= 5; ++k) {
        run.run_to_tick(k);
        EXPECT_EQ(ch.frequency, pitch(ch.arpeggio_periods[steps[k - 1]])) << k;
    }
}

TEST(Vibrato, FirstEffectTickOf4A4) {
    PlayerHarness run(note_with(effect_vibrato, 0xA4));
    run.start();
    run.run_to_tick(1);
    // The high digit A advances the position by 10 * 4 = 40. The swing there at depth 4 is 6, so
    // the card gets the pitch of 428 - 6 = 422 while the stored period stays put.
    EXPECT_EQ(run.channel(0).vibrato_position, 40);
    EXPECT_EQ(run.channel(0).frequency, pitch(422));
    EXPECT_EQ(run.channel(0).period, c2);
}

TEST(Vibrato, RemembersDepthAndSpeed) {
    ModuleBuilder m = note_with(effect_vibrato, 0xA4);
    m.cell(0, 1, 0, {.effect = effect_vibrato, .param = 0x00})
        .cell(0, 2, 0, {.effect = effect_vibrato_slide, .param = 0x00});
    PlayerHarness run(m);
    run.start();
    run.run_to_tick(6);
    EXPECT_EQ(run.channel(0).effect_param, 0xA4);
    run.run_to_tick(12);
    // The speed is kept in the high digit's place, as A0, and the zero parameter of the combined
    // effect on row 2 leaves both remembered values alone.
    EXPECT_EQ(run.channel(0).vibrato_speed, 0xA0);
    EXPECT_EQ(run.channel(0).vibrato_depth, 4);
}

TEST(Vibrato, AnEffectOf7OrAboveResetsThePitch) {
    ModuleBuilder m = note_with(effect_vibrato, 0xA4);
    m.cell(0, 1, 0, {.effect = effect_set_panning, .param = 0x00});
    PlayerHarness run(m);
    run.start();
    run.run_to_tick(5);
    EXPECT_NE(run.channel(0).frequency, pitch(c2));
    run.run_to_tick(6);
    EXPECT_EQ(run.channel(0).frequency, pitch(c2));
}

// A note beside a tone portamento becomes the target instead of starting. The glide takes 64 a
// tick from tick 7: 428 goes to 364, and the next step would reach 300, so it stops at 339.
TEST(TonePortamento, GlidesWithoutRestartingTheVoice) {
    ModuleBuilder m = note_with(0, 0);
    m.cell(0, 1, 0, {.period = e2, .effect = effect_tone_portamento, .param = 0x40})
        .cell(0, 2, 0, {.period = e2, .effect = effect_tone_portamento, .param = 0x00});
    PlayerHarness run(m);
    run.start();
    run.run_to_tick(6);
    EXPECT_EQ(run.channel(0).trigger, trigger_none);
    EXPECT_EQ(run.channel(0).target_period, e2);
    EXPECT_EQ(run.channel(0).period, c2);
    run.run_to_voice_update(6);
    EXPECT_TRUE(run.writes(26 + 120, 0, reg::voice_control).empty());
    run.run_to_tick(7);
    EXPECT_EQ(run.channel(0).period, c2 - 0x40);
    run.run_to_tick(8);
    EXPECT_EQ(run.channel(0).period, e2);
    run.run_to_tick(12);
    // The zero parameter on row 2 is replaced by the remembered 0x40.
    EXPECT_EQ(run.channel(0).effect_param, 0x40);
}

// Plain slides act on ticks 1 and 2 but not on tick 0: 0x20 gives 32 + 2 * 2 = 36. When both
// digits are set the upward one wins. The fine slides EA5 and EB5 act once, on tick 0, giving 37
// and 27.
TEST(VolumeSlide, SlidesAndStaysWithinRange) {
    const struct {
        std::uint8_t effect;
        std::uint8_t param;
        int after_two_ticks;
    } cases[] = {{effect_volume_slide, 0x20, 36},  {effect_volume_slide, 0x02, 28},
                 {effect_volume_slide, 0x22, 36},  {effect_tone_portamento_slide, 0x21, 34},
                 {effect_vibrato_slide, 0x03, 26}, {effect_volume_slide, 0xF0, 62},
                 {effect_volume_slide, 0x0F, 2},   {effect_extended, 0xA5, 37},
                 {effect_extended, 0xB5, 27}};
    for (const auto& c : cases) {
        PlayerHarness run(note_with(c.effect, c.param, {.words = 100, .volume = 32}));
        run.start();
        run.run_to_tick(2);
        EXPECT_EQ(run.channel(0).volume, c.after_two_ticks) << int{c.effect} << " " << int{c.param};
    }
}
