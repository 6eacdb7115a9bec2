// The card's reset, the sample upload, the song's starting state, and the
// start and stop of the timer-driven replay.
#include "launcher/player/card.h"

#include <cstring>

#include "launcher/player/player.h"
#include "launcher/player/player_data.h"
#include "launcher/player/replay.h"
#include "launcher/player/tables.h"
#include "platform/gf1_ports.h"
#include "platform/gf1_registers.h"
#include "platform/mod_format.h"
#include "platform/pic_8259.h"
#include "platform/pit_8253.h"
#include "platform/platform.h"

using namespace platform;

namespace {

// Tempo 125, the trackers' default: 2 x 125 / 5 ticks a second by the
// intro's count, 2.5 s / 125 each by the tracker's, until an Fxx sets another.
constexpr std::uint32_t default_tempo = 125;
constexpr std::uint32_t default_ticks_per_second = 50;

namespace reg = gf1::reg;

// The voices the card runs; pitch_table is made for their output rate.
constexpr int used_voices = 20;
// The register takes the number of voices less one, here 19, along with its fixed bits.
constexpr std::uint8_t twenty_voices = gf1::active_voices_fixed | (used_voices - 1);
constexpr std::uint8_t fastest_ramp = gf1::ramp_step_mask;  // step 63 every frame
// Running, with the DAC and the card's interrupts on.
constexpr std::uint8_t reset_running =
    gf1::reset_bit::run | gf1::reset_bit::dac_enable | gf1::reset_bit::irq_enable;
constexpr std::uint8_t line_out_on = gf1::mix_bit::line_in_off;
constexpr std::uint8_t line_out_off = gf1::mix_bit::line_in_off | gf1::mix_bit::line_out_off;

// A sample at period p plays period_clock_hz / p bytes a second. The clock
// is 8,363 x 428, so that period 428 (C-2 at finetune 0) plays at 8,363 Hz,
// the rate to which trackers tune their samples.
constexpr std::uint32_t period_clock_hz = 3'579'364;
// Frequency Control is the step per output frame in 1/1024 bytes, and with
// 20 active voices the card makes 30,870 frames a second: q bytes a second
// want q / 30.15. The player divides by 30.3, rounded to nearest, which sets
// every note about 0.5 % (9 cents) flat; that is how the player sounds.
constexpr std::uint32_t bytes_per_step_hundredths = 3030;
// The shortest period in period_table (finetune +7, B-3). The entries below
// it stay 0, so a voice at a shorter period (a note cut leaves 0) stands still.
constexpr std::uint32_t shortest_period = 108;
static_assert(shortest_period == period_table[7][note_count - 1]);

void build_pitch_table() {
    for (std::uint32_t p = shortest_period; p < pitch_table_entries; ++p) {
        const std::uint32_t q = period_clock_hz / p;
        player.pitch_table[p] = static_cast<std::uint16_t>(
            (100 * q + bytes_per_step_hundredths / 2) / bytes_per_step_hundredths);
    }
}

// The reads are made for their effect on the card; the values are dropped.
void clear_card_interrupts() {
    gf1_read8(gus_base, reg::dma_control);
    gf1_read8(gus_base, reg::sampling_control);
    gf1_read8(gus_base, reg::read | reg::irq_source);
}

// The voice registers act on the voice selected last, so the selection comes first. Both the wave
// and the volume ramp are halted.
void silence_voice(int voice) {
    gf1_select_voice(gus_base, static_cast<std::uint8_t>(voice));
    gf1_write8(gus_base, reg::voice_control, gf1::voice_bit::halt);
    gf1_write8(gus_base, reg::volume_control, gf1::volume_bit::halt);
}

// The control word announces low byte then high byte, so the two writes must keep that order. A
// divisor of 0 counts as 65536, the BIOS's usual 18.2 Hz.
void program_timer(std::uint16_t divisor) {
    out8(pit::control_word_port, pit::sc_counter_0 | pit::rl_lsb_msb | pit::mode_3);
    out8(pit::counter_0_port, static_cast<std::uint8_t>(divisor));
    out8(pit::counter_0_port, static_cast<std::uint8_t>(divisor >> 8));
}

std::uint8_t* timer_vector() {
    return memory(0) + 4 * pic::timer_vector;  // 4 bytes a vector at 0000:0000
}

}  // namespace

// Needs gus_base set. The card is held in reset, released and quieted before its interrupts and
// DAC are enabled, so nothing left from earlier use sounds or interrupts. All voices are halted,
// but only the twenty in use get a ramp rate and a starting volume.
void card_init() {
    build_pitch_table();
    gf1_write8(gus_base, reg::reset, 0x00);
    gf1_wait(gus_base);
    gf1_write8(gus_base, reg::reset, gf1::reset_bit::run);
    gf1_wait(gus_base);
    gf1_write8(gus_base, reg::dma_control, 0x00);
    gf1_write8(gus_base, reg::timer_control, 0x00);
    gf1_write8(gus_base, reg::sampling_control, 0x00);
    gf1_write8(gus_base, reg::active_voices, twenty_voices);
    gf1_read_interrupt_status(gus_base);
    clear_card_interrupts();
    for (int voice = gf1::voice_count - 1; voice >= 0; --voice) silence_voice(voice);
    // Cleared a second time, as voices still running could raise interrupts until the loop had
    // halted them.
    clear_card_interrupts();
    gf1_write8(gus_base, reg::reset, reset_running);
    for (int voice = 0; voice < used_voices; ++voice) {
        gf1_select_voice(gus_base, static_cast<std::uint8_t>(voice));
        gf1_write8(gus_base, reg::volume_ramp_rate, fastest_ramp);
        gf1_write16(gus_base, reg::current_volume, volume_table[0]);
    }
}

void song_init() {
    player.row = mod::rows_per_pattern;  // past the last row: the first row read fetches a pattern
    player.order_position = 0;
    player.speed = 6;
    player.tick_countdown = 1;
}

// Occupies count + 1 bytes of card memory: 100 bytes at 1000h reach up to and including 1064h. The
// count must be at least 1, since the last byte is read again for the copy.
void upload_sample(const std::uint8_t* bytes, std::uint16_t count, std::uint32_t address) {
    for (std::uint16_t i = 0; i < count; ++i) {
        gf1_set_dram_address(gus_base, address + i);
        gf1_write_dram(gus_base, bytes[i]);
    }
    // The card interpolates each byte toward the next one: a copy of the last
    // byte just past the end gives it one to interpolate toward.
    gf1_set_dram_address(gus_base, address + count);
    gf1_write_dram(gus_base, bytes[count - 1]);
}

void player_start() {
    disable_interrupts();
    player.bios_countdown = interrupts_per_bios_tick;
    for (int c = 0; c < player.channel_count; ++c) {
        player.channel_records[c].frequency = 0;
        player.channel_records[c].volume = 0;
    }
    std::memcpy(&player.old_timer_vector, timer_vector(), 4);
    const FarPointer handler = code_address(timer_interrupt);
    std::memcpy(timer_vector(), &handler, 4);
    program_timer(timer_divisor);
    player.tick_increment = player.rules == rules_tracker
                                ? tracker_tick_increment(default_tempo)
                                : ticks_per_second_increment(default_ticks_per_second);
    player.tick_accumulator = 0;
    // Past the 4th and 5th: no voice step comes before the first tick.
    player.interrupts_since_tick = 20;
    player.song_position = SongPosition{};
    publish_song_position();
    gf1_write_mix_control(gus_base, line_out_on);
    enable_interrupts();
}

// Must follow player_start, which saved the vector put back here. The rate and the vector change
// together with interrupts off, so the old handler is not called at the fast rate.
void player_stop() {
    disable_interrupts();
    gf1_write_mix_control(gus_base, line_out_off);
    program_timer(0);
    std::memcpy(timer_vector(), &player.old_timer_vector, 4);
    enable_interrupts();
    // Done after the old vector is back, so the replay's interrupt can no longer come between
    // selecting a voice and halting it.
    for (int voice = used_voices - 1; voice >= 0; --voice) silence_voice(voice);
}
