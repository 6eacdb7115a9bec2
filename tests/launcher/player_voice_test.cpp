// What the voice steps send to the card: fades, restarts, sample swaps and
// volume ramps, including the cases a module can get wrong.
#include <gtest/gtest.h>

#include "launcher/player/tables.h"
#include "tests/launcher/player_harness.h"

using namespace test_support;

namespace {

// The card reads a register back through its number with the read flag added, so a read of the
// position is logged apart from a write to it.
constexpr std::uint8_t read_play_position = reg::read | reg::current_location_high;
constexpr std::uint16_t voice_stop = chip::voice_bit::halt;
// With no bits set the voice runs forward, does not loop and stops at its end address.
constexpr std::uint16_t play_once = 0x00;
// Row 1 is read on interrupt 141 and its voice update follows five later, on 146. The fade belongs
// to the interrupt before, row_1_update - 1.
constexpr int row_1_update = 26 + 120;  // the voice update after row 1

// The samples differ in length and volume, so a test can tell from the end address or the level
// which one the voice uses.
ModuleBuilder two_samples() {
    ModuleBuilder m;
    m.sample(1, {.words = 300}).sample(2, {.words = 200, .volume = 40});
    return m;
}

}  // namespace

// The row tick only records swap_sample and the new volume. The fade and the change of addresses
// follow on interrupts 145 and 146.
TEST(SampleSwap, ASampleWithoutANoteTakesOverWithoutARestart) {
    ModuleBuilder m = two_samples();
    m.cell(0, 0, 0, {.sample = 1, .period = c2}).cell(0, 1, 0, {.sample = 2});
    PlayerHarness run(m);
    run.start();
    run.run_to_tick(6);
    EXPECT_EQ(run.channel(0).trigger, swap_sample);
    EXPECT_EQ(run.channel(0).volume, 40);
    run.run_to_interrupt(row_1_update);
    EXPECT_EQ(run.writes(row_1_update - 1, 0, reg::volume_control),
              (std::vector<std::uint16_t>{chip::volume_bit::halt, chip::volume_bit::decreasing}));
    // The position is read back because the voice is already under way. A lone play_once with no
    // stop before it shows that the note is not started afresh.
    EXPECT_TRUE(run.read_during(row_1_update, 0, read_play_position));
    EXPECT_EQ(run.writes(row_1_update, 0, reg::voice_control),
              std::vector<std::uint16_t>{play_once});
    // sample_address counts from 0, so index 1 is sample 2, and its 200 words end 400 bytes
    // further on.
    EXPECT_EQ(run.address_written(row_1_update, 0, reg::end_location_high),
              player.sample_address[1] + 400);
}

// Row 0 lowers the volume to 16, so that the return to the sample's own volume in row 1 can be
// seen. With the sample unchanged there is no fade, no position read and no voice control write.
TEST(SampleSwap, TheSameSampleAgainOnlySetsTheVolume) {
    ModuleBuilder m = two_samples();
    m.cell(0, 0, 0, {.sample = 1, .period = c2, .effect = effect_set_volume, .param = 0x10})
        .cell(0, 1, 0, {.sample = 1});
    PlayerHarness run(m);
    run.start();
    run.run_to_interrupt(row_1_update);
    EXPECT_TRUE(run.writes(row_1_update - 1, 0, reg::volume_control).empty());
    EXPECT_FALSE(run.read_during(row_1_update, 0, read_play_position));
    EXPECT_TRUE(run.writes(row_1_update, 0, reg::voice_control).empty());
    // From 16 up to 63: a ramp between their card levels.
    EXPECT_EQ(run.writes(row_1_update, 0, reg::volume_ramp_start),
              std::vector<std::uint16_t>{volume_table[16] >> 8u});
    // The ramp registers take only the upper byte of a 16-bit level, hence the shift.
    EXPECT_EQ(run.writes(row_1_update, 0, reg::volume_ramp_end),
              std::vector<std::uint16_t>{volume_table[63] >> 8});
}

// No voice is playing here, so there is no position to carry over. The addresses of sample 2 are
// loaded from its start, and the only control write is a stop.
TEST(SampleSwap, WithNoEarlierSampleTheVoiceIsSetUpButStaysStopped) {
    ModuleBuilder m = two_samples();
    m.cell(0, 0, 0, {.sample = 2});
    PlayerHarness run(m);
    run.start();
    run.run_to_voice_update(0);
    EXPECT_FALSE(run.read_during(26, 0, read_play_position));
    EXPECT_EQ(run.writes(26, 0, reg::voice_control), std::vector<std::uint16_t>{voice_stop});
    EXPECT_EQ(run.address_written(26, 0, reg::current_location_high), player.sample_address[1]);
    EXPECT_EQ(run.address_written(26, 0, reg::end_location_high), player.sample_address[1] + 400);
}

TEST(SampleSwap, ToAnEmptySampleStopsTheVoice) {
    ModuleBuilder m = two_samples();
    m.sample(3, {.words = 0})
        .cell(0, 0, 0, {.sample = 1, .period = c2})
        .cell(0, 1, 0, {.sample = 3, .effect = effect_sample_offset, .param = 0x10});
    PlayerHarness run(m);
    run.start();
    run.run_to_tick(6);
    // The offset effect would ask for a place inside the sample, but an empty sample has none, so
    // the offset stays 0.
    EXPECT_EQ(run.channel(0).start_offset, 0);
    run.run_to_interrupt(row_1_update);
    EXPECT_FALSE(run.read_during(row_1_update, 0, read_play_position));
    // One stop and no start: the old sample must not go on sounding once the empty one has taken
    // its place.
    EXPECT_EQ(run.writes(row_1_update, 0, reg::voice_control),
              std::vector<std::uint16_t>{voice_stop});
}

// A note on a voice that is already sounding goes down to the lowest level on interrupt 145,
// restarts on 146 and then ramps up, so the jump in the waveform falls where the voice is quiet.
TEST(Notes, ARestartFadesFirstAndRisesFromNearSilence) {
    ModuleBuilder m = two_samples();
    m.cell(0, 0, 0, {.sample = 1, .period = c2}).cell(0, 1, 0, {.sample = 1, .period = e2});
    PlayerHarness run(m);
    run.start();
    run.run_to_interrupt(row_1_update);
    // Fade: from the card level of 63 down to volume_table[0].
    EXPECT_EQ(run.writes(row_1_update - 1, 0, reg::volume_ramp_start),
              std::vector<std::uint16_t>{0x4E});
    // The lower level goes into the start register and the higher into the end register even
    // though this ramp runs down. The direction comes from the control register.
    EXPECT_EQ(run.writes(row_1_update - 1, 0, reg::volume_ramp_end),
              std::vector<std::uint16_t>{0xDF});
    // Same sample: the end and loop stay, the voice is stopped once.
    EXPECT_EQ(run.writes(row_1_update, 0, reg::voice_control),
              (std::vector<std::uint16_t>{voice_stop, play_once}));
    EXPECT_TRUE(run.writes(row_1_update, 0, reg::end_location_high).empty());
    EXPECT_EQ(run.writes(row_1_update, 0, reg::volume_ramp_end), std::vector<std::uint16_t>{0xDF});
    EXPECT_EQ(run.writes(row_1_update, 0, reg::volume_control).back(), 0x00);  // ramp up
}

TEST(Notes, UnchangedVolumeIsWrittenDirectly) {
    ModuleBuilder m = two_samples();
    m.cell(0, 0, 0, {.sample = 1, .period = c2});
    PlayerHarness run(m);
    run.start();
    // Update 1 is interrupt 46, one tick of 20 interrupts after the note's own update on 26.
    run.run_to_voice_update(1);
    // With nothing to ramp between, the full 16-bit level is written to the current volume.
    EXPECT_EQ(run.writes(46, 0, reg::current_volume), std::vector<std::uint16_t>{volume_table[63]});
}

// Loop points are given in words and the card counts bytes: a start of 10 becomes 20, and the end
// is (10 + 50) * 2 = 120, not the sample's own end at 200.
TEST(Notes, LoopingSamplesPlayInLoopMode) {
    ModuleBuilder m;
    m.sample(1, {.words = 100, .loop_start = 10, .loop_length = 50})
        .cell(0, 0, 0, {.sample = 1, .period = c2});
    PlayerHarness run(m);
    run.start();
    run.run_to_voice_update(0);
    EXPECT_EQ(run.writes(26, 0, reg::voice_control).back(), chip::voice_bit::loop_enable);
    EXPECT_EQ(run.address_written(26, 0, reg::end_location_high), 120u);
    EXPECT_EQ(run.address_written(26, 0, reg::starting_location_high), 20u);
}

// A volume of 64 is held to entry 63. With six channels, 63 * 48 / 64 is 47.25 and gives entry 47,
// while a volume of 1 gives 0.75 and still gets entry 1, so quiet notes are not lost.
TEST(MasterVolume, SixChannelsScaleVolumesBy48) {
    const struct {
        const char* signature;
        int channels;
        std::uint8_t param;
        std::uint16_t level;
    } cases[] = {{"M.K.", 4, 0x40, volume_table[63]},
                 {"6CHN", 6, 0x40, volume_table[47]},
                 {"6CHN", 6, 0x01, volume_table[1]},
                 {"8CHN", 8, 0x40, volume_table[63]}};
    for (const auto& c : cases) {
        ModuleBuilder m(c.signature, c.channels);
        m.sample(1, {.words = 100})
            .cell(0, 0, 0,
                  {.sample = 1, .period = c2, .effect = effect_set_volume, .param = c.param});
        PlayerHarness run(m);
        run.start();
        run.run_to_voice_update(0);
        // The shift yields an int, and braces refuse to narrow a value not known at compile time,
        // so the cast is needed.
        EXPECT_EQ(run.writes(26, 0, reg::volume_ramp_end),
                  std::vector<std::uint16_t>{static_cast<std::uint16_t>(c.level >> 8)})
            << c.signature;
    }
}

TEST(Cells, OutOfRangeValuesStayInsideTheTables) {
    // A period above 856 plays the row's lowest note; a sample number without
    // a header is no sample.
    ModuleBuilder m("", 4);
    m.sample(15, {.words = 100, .finetune = 8})
        .cell(0, 0, 0, {.sample = 15, .period = 1000})
        .cell(0, 0, 1, {.sample = 20, .period = c2})
        .cell(0, 0, 2, {.sample = 1, .period = 4095, .effect = effect_arpeggio, .param = 0x37});
    PlayerHarness run(m);
    run.start();
    run.run_to_tick(0);
    // Sample 15 has finetune 8, whose lowest note has period 907. Channel 2 uses sample 1 without
    // finetune and so ends at 856.
    EXPECT_EQ(run.channel(0).period, 907);
    EXPECT_EQ(run.channel(1).sample_number, 0);
    EXPECT_EQ(run.channel(2).period, 856);
    // The arpeggio starts from the limited period, not from the 4095 in the cell.
    EXPECT_EQ(run.channel(2).arpeggio_periods[0], 856);
    // Running one more tick takes the player through an arpeggio step between rows, where these
    // limited values are put to use.
    run.run_to_tick(1);
}
