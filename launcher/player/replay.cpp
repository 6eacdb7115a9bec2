// timer_interrupt: the 32-bit tick clock, the song position and the reading
// of rows. Effects and the card programming live beside it.
#include "launcher/player/replay.h"

#include <cstring>

#include "launcher/player/effects.h"
#include "launcher/player/player_data.h"
#include "launcher/player/tables.h"
#include "launcher/player/tracker_tables.h"
#include "launcher/player/voice_steps.h"
#include "platform/gf1_ports.h"
#include "platform/mod_format.h"
#include "platform/pic_8259.h"
#include "platform/platform.h"

using namespace platform;

namespace {

constexpr std::uint8_t play_once = 0x00;
// The tracker's pitch dither comes every other interrupt: a tick's pitch is
// then right to a tenth of the card's step, the play position wavers by at
// most an eighth of a byte of the sample, and what the wavering adds lies
// some 44 dB below the note, under the noise of 8-bit samples. Each dither
// costs the card a pass over its voices.
constexpr std::uint32_t dither_interrupts = 2;

bool tracker_rules() {
    return player.rules == rules_tracker;
}

// Moves a far pointer on, keeping its offset below 64 KB.
FarPointer advance(FarPointer pointer, std::uint32_t bytes) {
    const std::uint32_t offset = offset_of(pointer) + bytes;
    const auto segment = static_cast<std::uint16_t>(segment_of(pointer) + (offset >> 16) * 0x1000);
    return far_pointer(segment, static_cast<std::uint16_t>(offset));
}

std::uint32_t row_bytes() {
    return std::uint32_t{player.channel_count} * mod::cell_bytes;
}

// The song has come round when a pattern begins at an earlier or the same
// position as the row read before it.
void count_pass() {
    SongPosition& record = player.song_position;
    if (record.row_ticks != 0 && player.order_position <= record.position && record.passes < 0xFFFF)
        ++record.passes;
}

void fetch_pattern() {
    // The intro's rules go on at a restart byte below 120; the tracker's at
    // one within the song.
    const std::uint8_t restart_below = tracker_rules() ? player.song_length : mod::restart_limit;
    if (player.order_position >= player.song_length)
        player.order_position =
            player.restart_position < restart_below ? player.restart_position : 0;
    count_pass();
    const std::uint8_t pattern = player.order_table[player.order_position];
    player.pattern_start = advance(far_pointer(player.pattern_memory, 0),
                                   pattern * mod::pattern_bytes(player.channel_count));
    player.row_pointer = player.pattern_start;
    player.row = player.break_row;
    player.row_pointer = advance(player.row_pointer, player.break_row * row_bytes());
    player.break_row = 0;
    ++player.order_position;
}

void take_sample(ChannelRecord& channel, std::uint16_t s) {
    channel.previous_sample_number = channel.sample_number;
    channel.sample_number = s;
    const std::uint8_t volume = player.sample_volume[s - 1];
    if (tracker_rules())
        channel.volume = std::min<std::uint8_t>(volume, tracker_highest_volume);
    else
        channel.volume = volume >= 64 ? 63 : volume;
    channel.trigger = swap_sample;
    channel.sample_start = player.sample_address[s - 1];
    channel.finetune = player.sample_finetune[s - 1];
    channel.sample_end = player.sample_length[s - 1];
    channel.loop_start = player.sample_loop_start[s - 1];
    channel.loop_length = player.sample_loop_length[s - 1];
    channel.voice_mode = play_once;
    if (channel.loop_length > mod::no_loop_bytes) {
        channel.voice_mode = gf1::voice_bit::loop_enable;
        if (channel.loop_start + channel.loop_length <= channel.sample_end)
            channel.sample_end =
                static_cast<std::uint16_t>(channel.loop_start + channel.loop_length);
    }
}

// The tracker finds the note of the finetune-0 period at or below the
// cell's, over five octaves, and E5y tunes the note it comes with.
std::uint16_t finetuned_period(ChannelRecord& channel, std::uint16_t p, std::uint8_t e,
                               std::uint8_t x) {
    if (!tracker_rules()) return period_table[channel.finetune][note_of(p)];
    if (e == effect_extended && high_nibble(x) == extended_set_finetune)
        channel.finetune = low_nibble(x);
    return tracker_period_table[channel.finetune][tracker_note_of(tracker_period_table[0], p)];
}

void take_note(ChannelRecord& channel, std::uint16_t p, std::uint8_t e, std::uint8_t x) {
    channel.target_period = finetuned_period(channel, p, e, x);
    if (e == effect_tone_portamento || e == effect_tone_portamento_slide) return;
    if (e == effect_extended && high_nibble(x) == extended_note_delay && low_nibble(x) != 0) {
        channel.trigger = trigger_none;  // note delay: tick x AND 0Fh starts it
        return;
    }
    channel.trigger = start_note;
    restart_waveforms(channel);
    channel.period = channel.target_period;
    set_frequency(channel, channel.period);
}

// Whether the row resets the frequency to the period, ending what offset
// arpeggio or vibrato left. The intro's rules: effects 0..6 set the pitch
// on their own ticks, so the row leaves the frequency to them, and an empty
// cell, being arpeggio 00, keeps what offset the row before left; from 7 up
// the frequency goes back to the period; note cut and note delay leave the
// old note sounding as it is until their tick. The tracker's: effects 0..8
// and A play the period on the row tick, the others keep the pitch.
bool row_resets_pitch(std::uint8_t e, std::uint8_t x) {
    if (tracker_rules()) return e <= effect_set_panning || e == effect_volume_slide;
    const bool cut_or_delay = e == effect_extended && (high_nibble(x) == extended_note_cut ||
                                                       high_nibble(x) == extended_note_delay);
    return e >= effect_tremolo && !cut_or_delay;
}

void process_cell(ChannelRecord& channel, const std::uint8_t* cell) {
    const mod::Cell fields = mod::read_cell(cell);
    std::uint16_t s = fields.sample;
    const std::uint16_t p = fields.period;
    const std::uint8_t e = fields.effect;
    const std::uint8_t x = fields.param;
    if (s > mod::sample_count(player.has_31_samples)) s = 0;  // no header for it: no sample

    channel.previous_volume = heard_volume(channel);
    if (e != effect_tremolo) channel.tremolo_delta = 0;
    channel.note_in_cell = p != 0;
    if (s != 0) take_sample(channel, s);
    if (p != 0) take_note(channel, p, e, x);
    channel.arpeggio_step = 0;
    channel.effect = e;
    channel.effect_param = x;
    channel.tick_in_row = 0;
    if (row_resets_pitch(e, x)) set_frequency(channel, channel.period);
    if (tracker_rules())
        run_tracker_row_effect(channel, e, x);
    else
        run_row_effect(channel, e, x);
}

void record_row() {
    SongPosition& record = player.song_position;
    ++record.row_ticks;
    record.position = static_cast<std::uint8_t>(player.order_position - 1);
    record.pattern = player.order_table[record.position];
    record.row = static_cast<std::uint8_t>(player.row);
    record.tick = 0;
}

// A row that EEy delays plays again: its first tick runs the channels'
// tick handlers, as every later tick does.
void repeat_row() {
    --player.delay_rows;
    player.repeating_row = 1;
    for (int c = 0; c < player.channel_count; ++c) {
        ChannelRecord& channel = player.channel_records[c];
        channel.previous_volume = heard_volume(channel);
        channel.tick_in_row = 0;
        run_tracker_tick_effect(channel);
    }
    player.repeating_row = 0;
}

// E6y goes back to the row of its E60 in the pattern playing, unless the
// row also jumps or breaks: then the next pattern starts at row 0.
void take_loop_jump() {
    player.loop_jump = 0;
    if (player.leaves_pattern != 0) {
        player.break_row = 0;
        return;
    }
    player.row = player.loop_jump_row;
    player.row_pointer = advance(player.pattern_start, player.loop_jump_row * row_bytes());
}

void row_tick() {
    player.tick_countdown = player.speed;
    if (player.delay_rows != 0) {
        repeat_row();
        return;
    }
    if (player.row >= mod::rows_per_pattern) fetch_pattern();
    record_row();
    player.leaves_pattern = 0;
    FarPointer cell = player.row_pointer;
    for (int c = 0; c < player.channel_count; ++c) {
        process_cell(player.channel_records[c], memory(segment_of(cell)) + offset_of(cell));
        cell = advance(cell, mod::cell_bytes);
    }
    ++player.row;
    player.row_pointer = advance(player.row_pointer, row_bytes());
    if (player.loop_jump != 0) take_loop_jump();
}

void effect_tick() {
    ++player.song_position.tick;
    for (int c = 0; c < player.channel_count; ++c) {
        ChannelRecord& channel = player.channel_records[c];
        channel.previous_volume = heard_volume(channel);
        ++channel.tick_in_row;
        channel.arpeggio_step =
            static_cast<std::uint16_t>(channel.arpeggio_step == 2 ? 0 : channel.arpeggio_step + 1);
        if (tracker_rules())
            run_tracker_tick_effect(channel);
        else if (channel.effect != 0 || channel.effect_param != 0)
            run_tick_effect(channel);
    }
}

void tick() {
    player.interrupts_since_tick = 0;
    if (--player.tick_countdown == 0)
        row_tick();
    else
        effect_tick();
}

}  // namespace

void publish_song_position() {
    SongPosition& record = player.song_position;
    record.speed = static_cast<std::uint8_t>(player.speed);
    record.song_length = player.song_length;
    record.tempo = static_cast<std::uint16_t>(player.tick_increment >> 16);
    std::memcpy(memory(song_position_segment) + song_position_offset, &record, sizeof record);
}

void timer_interrupt() {
    out8(pic::command_port, pic::non_specific_eoi);
    enable_interrupts();
    ++player.song_position.interrupts;
    ++player.interrupts_since_tick;
    const std::uint32_t before = player.tick_accumulator;
    player.tick_accumulator += player.tick_increment;
    if (player.tick_accumulator < before)
        tick();
    else if (player.interrupts_since_tick == 4)
        ramp_down_step();
    else if (player.interrupts_since_tick == 5)
        voice_update_step();
    if (tracker_rules() && player.interrupts_since_tick != 5 &&
        player.song_position.interrupts % dither_interrupts == 0)
        dither_pitch_step();
    if (--player.bios_countdown == 0) {
        player.bios_countdown = interrupts_per_bios_tick;
        call_far(player.old_timer_vector);
    }
    publish_song_position();
}
