// The effects by the tracker's rules, ProTracker's: the row handler on the
// row tick (tick 0), the tick handler on every later tick of the row. The
// extended effects are one handler on every tick, each sub-effect looking at
// the tick itself, as ProTracker's do.
#include <algorithm>

#include "launcher/player/effects.h"
#include "launcher/player/replay.h"
#include "launcher/player/tracker_tables.h"
#include "platform/mod_format.h"

namespace {

namespace mod = platform::mod;

constexpr std::uint16_t lowest_pattern_row = mod::rows_per_pattern - 1;

// ProTracker's limits for slides; the 6- and 8-channel trackers slide over
// their five octaves.
constexpr std::uint16_t protracker_min_period = 113;
constexpr std::uint16_t protracker_max_period = 856;

// E4y and E7y: bits 1-0 the waveform, bit 2 set keeps the position at a
// new note.
constexpr std::uint8_t wave_sine = 0;
constexpr std::uint8_t wave_ramp = 1;
constexpr std::uint8_t wave_keeps_position = 0x04;

const std::array<std::uint16_t, tracker_note_count>& period_row(const ChannelRecord& channel) {
    return tracker_period_table[channel.finetune];
}

std::uint16_t min_period(const ChannelRecord& channel) {
    return player.channel_count == 4 ? protracker_min_period
                                     : period_row(channel)[tracker_highest_note];
}
std::uint16_t max_period(const ChannelRecord& channel) {
    return player.channel_count == 4 ? protracker_max_period : period_row(channel)[0];
}

// The waveform's value, 0..255, at a position; bit 7 of the position gives
// the sign.
int wave_at(std::uint8_t position, std::uint8_t wave) {
    const int i = (position >> 2) & 31;
    switch (wave & 3) {
        case wave_sine:
            return tracker_vibrato_table[i];
        case wave_ramp:
            return (position & 0x80) ? 255 - i * 8 : i * 8;
        default:
            return 255;  // square
    }
}

// Speed (bits 7-4) and depth (bits 3-0) kept separately: a 0 keeps the
// one remembered.
std::uint8_t remembered(std::uint8_t memory, std::uint8_t param) {
    if (low_nibble(param) != 0)
        memory = static_cast<std::uint8_t>((memory & 0xF0) | (param & 0x0F));
    if (high_nibble(param) != 0)
        memory = static_cast<std::uint8_t>((memory & 0x0F) | (param & 0xF0));
    return memory;
}

// The position is used, then advanced by 4 times the speed. The first half
// of the cycle (bit 7 clear) raises the period: the pitch goes down first.
void vibrato(ChannelRecord& channel, std::uint8_t param) {
    const int delta =
        wave_at(channel.vibrato_position, channel.wave_control) * low_nibble(param) >> 7;
    const int p =
        (channel.vibrato_position & 0x80) ? channel.period - delta : channel.period + delta;
    set_frequency(channel, static_cast<std::uint16_t>(std::max(p, 1)));
    channel.vibrato_position =
        static_cast<std::uint8_t>(channel.vibrato_position + (param >> 2 & 0x3C));
}

void tremolo(ChannelRecord& channel) {
    const std::uint8_t param = channel.tremolo_param;
    const int delta =
        wave_at(channel.tremolo_position, channel.wave_control >> 4) * low_nibble(param) >> 6;
    const int volume = channel.volume + ((channel.tremolo_position & 0x80) ? -delta : delta);
    channel.tremolo_delta =
        static_cast<std::int16_t>(std::clamp(volume, 0, tracker_highest_volume) - channel.volume);
    channel.tremolo_position =
        static_cast<std::uint8_t>(channel.tremolo_position + (param >> 2 & 0x3C));
}

// Up by x when x is not 0, else down by y.
void volume_slide(ChannelRecord& channel, std::uint8_t param) {
    if (high_nibble(param) != 0)
        raise_volume(channel, high_nibble(param), tracker_highest_volume);
    else
        lower_volume(channel, low_nibble(param));
}

// With glissando on, the pitch sent is that of the row's first note whose
// period is not above the glide's.
void tone_portamento(ChannelRecord& channel) {
    glide(channel, channel.porta_speed);
    if (channel.glissando == 0) return;
    const auto& row = period_row(channel);
    set_frequency(channel, row[tracker_note_of(row, channel.period)]);
}

// Tick t of the row plays the base note, +x, +y, the base note, ...
void arpeggio(ChannelRecord& channel) {
    const std::uint8_t param = channel.effect_param;
    const int semitones[3] = {0, high_nibble(param), low_nibble(param)};
    const auto& row = period_row(channel);
    const int n = tracker_note_of(row, channel.period);
    const int offset = semitones[channel.tick_in_row % 3];
    set_frequency(channel,
                  offset == 0 ? channel.period : row[std::min(n + offset, tracker_highest_note)]);
}

void start_delayed_note(ChannelRecord& channel) {
    channel.trigger = start_note;
    restart_waveforms(channel);
    channel.period = channel.target_period;
    set_frequency(channel, channel.period);
}

// Past the sample's end a looping sample plays its loop; another plays
// nothing more than its last byte.
void set_sample_offset(ChannelRecord& channel, std::uint8_t param) {
    if (param != 0) channel.offset_param = param;
    if (channel.sample_end == 0 || channel.note_in_cell == 0) return;
    const std::uint32_t offset = std::uint32_t{channel.offset_param} * 256;
    if (offset < channel.sample_end)
        channel.start_offset = static_cast<std::uint16_t>(offset);
    else
        channel.start_offset = channel.voice_mode != 0
                                   ? channel.loop_start
                                   : static_cast<std::uint16_t>(channel.sample_end - 1);
}

// E60 marks the row; E6y goes back to it y times, then on.
void pattern_loop(ChannelRecord& channel, std::uint8_t y) {
    if (y == 0) {
        channel.loop_row = static_cast<std::uint8_t>(player.row);
        return;
    }
    if (channel.loop_count == 0)
        channel.loop_count = y;
    else if (--channel.loop_count == 0)
        return;
    player.loop_jump = 1;
    player.loop_jump_row = channel.loop_row;
}

void run_extended(ChannelRecord& channel, std::uint8_t param) {
    const std::uint8_t y = low_nibble(param);
    const std::uint16_t tick = channel.tick_in_row;
    const bool row_tick = tick == 0 && player.repeating_row == 0;
    switch (high_nibble(param)) {
        case extended_fine_slide_up:
            if (tick == 0) slide_period_up(channel, y, min_period(channel));
            break;
        case extended_fine_slide_down:
            if (tick == 0) slide_period_down(channel, y, max_period(channel));
            break;
        case extended_glissando:
            if (tick == 0) channel.glissando = y;
            break;
        case extended_vibrato_wave:
            if (tick == 0)
                channel.wave_control = static_cast<std::uint8_t>((channel.wave_control & 0xF0) | y);
            break;
        case extended_set_finetune:
            if (tick == 0) channel.finetune = y;
            break;
        case extended_pattern_loop:
            if (row_tick) pattern_loop(channel, y);
            break;
        case extended_tremolo_wave:
            if (tick == 0)
                channel.wave_control =
                    static_cast<std::uint8_t>((channel.wave_control & 0x0F) | y << 4);
            break;
        case extended_retrigger:
            // Every y-th tick, and tick 0 too when the row gave no note.
            if (y != 0 && tick % y == 0 && (tick != 0 || channel.note_in_cell == 0))
                channel.trigger = start_note;
            break;
        case extended_fine_volume_up:
            if (tick == 0) raise_volume(channel, y, tracker_highest_volume);
            break;
        case extended_fine_volume_down:
            if (tick == 0) lower_volume(channel, y);
            break;
        case extended_note_cut:
            if (tick == y) channel.volume = 0;
            break;
        case extended_note_delay:
            if (tick == y && channel.note_in_cell != 0) start_delayed_note(channel);
            break;
        case extended_pattern_delay:
            if (row_tick) player.delay_rows = y;
            break;
        default:
            break;
    }
}

}  // namespace

void restart_waveforms(ChannelRecord& channel) {
    if ((channel.wave_control & wave_keeps_position) == 0) channel.vibrato_position = 0;
    if ((channel.wave_control & (wave_keeps_position << 4)) == 0) channel.tremolo_position = 0;
}

void run_tracker_row_effect(ChannelRecord& channel, std::uint8_t effect, std::uint8_t param) {
    switch (effect) {
        case effect_tone_portamento:
            if (param != 0) channel.porta_speed = param;
            channel.effect_param = channel.porta_speed;
            break;
        case effect_vibrato: {
            const std::uint8_t memory = remembered(
                static_cast<std::uint8_t>(channel.vibrato_speed | channel.vibrato_depth), param);
            channel.vibrato_speed = static_cast<std::uint8_t>(memory & 0xF0);
            channel.vibrato_depth = low_nibble(memory);
            channel.effect_param = memory;
            break;
        }
        case effect_tremolo:
            channel.tremolo_param = remembered(channel.tremolo_param, param);
            break;
        case effect_sample_offset:
            set_sample_offset(channel, param);
            break;
        case effect_position_jump:
            player.row = lowest_pattern_row;
            player.order_position = param;
            player.break_row = 0;
            player.leaves_pattern = 1;
            break;
        case effect_set_volume:
            channel.volume = std::min<std::uint16_t>(param, tracker_highest_volume);
            break;
        case effect_pattern_break: {
            const int row = 10 * high_nibble(param) + low_nibble(param);
            player.row = lowest_pattern_row;
            player.break_row = static_cast<std::uint16_t>(row < mod::rows_per_pattern ? row : 0);
            player.leaves_pattern = 1;
            break;
        }
        case effect_extended:
            run_extended(channel, param);
            break;
        case effect_speed_or_tempo:
            if (param == 0) break;
            if (param < 32) {
                player.speed = param;
                player.tick_countdown = param;
            } else {
                // The phase since the tick keeps its time at the new rate, so
                // that the next tick comes 2.5 s / tempo after this one's.
                const std::uint32_t increment = tracker_tick_increment(param);
                player.tick_accumulator = static_cast<std::uint32_t>(
                    std::uint64_t{player.tick_accumulator} * increment / player.tick_increment);
                player.tick_increment = increment;
            }
            break;
        default:
            break;
    }
}

void run_tracker_tick_effect(ChannelRecord& channel) {
    const std::uint8_t param = channel.effect_param;
    switch (channel.effect) {
        case effect_arpeggio:
            if (param != 0)
                arpeggio(channel);
            else
                set_frequency(channel, channel.period);
            break;
        case effect_slide_up:
            slide_period_up(channel, param, min_period(channel));
            break;
        case effect_slide_down:
            slide_period_down(channel, param, max_period(channel));
            break;
        case effect_tone_portamento:
            tone_portamento(channel);
            break;
        case effect_vibrato:
            vibrato(channel, param);
            break;
        case effect_tone_portamento_slide:
            tone_portamento(channel);
            volume_slide(channel, param);
            break;
        case effect_vibrato_slide:
            vibrato(channel,
                    static_cast<std::uint8_t>(channel.vibrato_speed | channel.vibrato_depth));
            volume_slide(channel, param);
            break;
        case effect_extended:
            run_extended(channel, param);
            break;
        default:
            // Every other effect plays the period itself on its ticks.
            set_frequency(channel, channel.period);
            if (channel.effect == effect_tremolo) tremolo(channel);
            if (channel.effect == effect_volume_slide) volume_slide(channel, param);
            break;
    }
}
