// The effects: a row handler that runs once when the cell is read, a tick
// handler on each later tick of the row.
#include "launcher/player/effects.h"

#include <algorithm>

#include "launcher/player/replay.h"
#include "launcher/player/tables.h"
#include "launcher/player/tracker_tables.h"
#include "platform/mod_format.h"

namespace {

constexpr int highest_volume = 63;
// The last column of a period_table row holds its shortest period, because a higher note has a
// smaller period.
constexpr int highest_note = note_count - 1;
// A jump or break makes this the row just read: the next row tick moves on
// to the next pattern.
constexpr std::uint16_t last_row = platform::mod::rows_per_pattern - 1;

// The limits come from the channel's own finetune row, so a slide stops at that row's highest note
// and not at the untuned one.
std::uint16_t min_period(const ChannelRecord& channel) {
    return period_table[channel.finetune][highest_note];
}
std::uint16_t max_period(const ChannelRecord& channel) {
    return period_table[channel.finetune][0];
}

void slide_up(ChannelRecord& channel, std::uint8_t amount) {
    slide_period_up(channel, amount, min_period(channel));
}

void slide_down(ChannelRecord& channel, std::uint8_t amount) {
    slide_period_down(channel, amount, max_period(channel));
}

// Swings the pitch around channel.period without storing the result there, so the base period
// stays intact and the swings do not add up from tick to tick.
void vibrato(ChannelRecord& channel, std::uint8_t depth, std::uint8_t speed_bits) {
    // speed_bits holds the speed in bits 7-4, so a quarter of it is four times the speed. Speed 4
    // adds 16 a tick, and the 8-bit position wraps to 0 after 16 ticks, one full cycle.
    channel.vibrato_position = static_cast<std::uint8_t>(channel.vibrato_position + speed_bits / 4);
    // Bits 6-2 of the position pick one of 32 table entries. Bit 7 stays out of the index because
    // it chooses the half of the cycle.
    const int s = vibrato_table[(channel.vibrato_position / 4) & 31];
    const auto delta = static_cast<std::uint16_t>(s * depth / 128);
    // The first half of the cycle (bit 7 clear) lowers the period: this
    // player's vibrato swings up in pitch first, the mirror of ProTracker's,
    // and its songs are heard that way.
    auto p = static_cast<std::uint16_t>(
        (channel.vibrato_position & 0x80) == 0 ? channel.period - delta : channel.period + delta);
    p = std::clamp(p, min_period(channel), max_period(channel));
    set_frequency(channel, p);
}

// Applies both halves of the parameter together: 52h raises the volume by 5 - 2 = 3. The sum is a
// signed int, so a fall below 0 is clamped and does not wrap.
void volume_slide(ChannelRecord& channel, std::uint8_t param) {
    const int volume = channel.volume + high_nibble(param) - low_nibble(param);
    channel.volume = static_cast<std::uint16_t>(std::clamp(volume, 0, highest_volume));
}

void volume_up(ChannelRecord& channel, int amount) {
    raise_volume(channel, amount, highest_volume);
}

// Works out the three periods once on the row tick, and the tick handler then only picks among
// them. They are read from the finetune row by note number, and an offset past the last note stays
// on that note.
void set_arpeggio(ChannelRecord& channel, std::uint8_t param) {
    const int n = note_of(channel.period);
    const auto& row = period_table[channel.finetune];
    channel.arpeggio_periods[0] = row[n];
    channel.arpeggio_periods[1] = row[std::min(n + high_nibble(param), highest_note)];
    channel.arpeggio_periods[2] = row[std::min(n + low_nibble(param), highest_note)];
}

// A zero nibble keeps the remembered value. With speed bits 40h remembered, a parameter of 05h
// sets only the depth.
void set_vibrato(ChannelRecord& channel, std::uint8_t param) {
    if (low_nibble(param) != 0) channel.vibrato_depth = low_nibble(param);
    if (high_nibble(param) != 0) channel.vibrato_speed = static_cast<std::uint8_t>(param & 0xF0);
    // The tick handler reads effect_param and not the cell, so the merged value has to go back
    // there: 45h in that example.
    channel.effect_param = static_cast<std::uint8_t>(channel.vibrato_speed | channel.vibrato_depth);
}

void set_sample_offset(ChannelRecord& channel, std::uint8_t param) {
    // An empty sample has no position to start from.
    if (channel.sample_end == 0) return;
    const std::uint32_t offset = std::uint32_t{param} * 256;
    // Keeps the start inside the sample: parameter 10h asks for byte 4096, and a sample_end of
    // 3000 turns that into 2999.
    channel.start_offset =
        offset >= channel.sample_end ? channel.sample_end - 1 : static_cast<std::uint16_t>(offset);
}

void set_speed_or_tempo(std::uint8_t param) {
    if (param == 0) return;
    if (param < 32) {
        player.speed = param;
        // The running countdown is replaced as well, so the new speed already governs the count in
        // progress.
        player.tick_countdown = param;
        return;
    }
    // Two fifths of the tempo, rounded down, is the tick rate: 125 gives 50 a second and 128 gives
    // 51.
    player.tick_increment = ticks_per_second_increment(2u * param / 5);
}

// Handles the sub-effects that act once per row. Those timed to a tick fall through to the default
// here and are left to run_tick_extended.
void run_row_extended(ChannelRecord& channel, std::uint8_t param) {
    const std::uint8_t y = low_nibble(param);
    switch (high_nibble(param)) {
        case extended_fine_slide_up:
            slide_up(channel, y);
            break;
        case extended_fine_slide_down:
            slide_down(channel, y);
            break;
        case extended_fine_volume_up:
            volume_up(channel, y);
            break;
        case extended_fine_volume_down:
            lower_volume(channel, y);
            break;
        default:
            break;
    }
}

void run_tick_extended(ChannelRecord& channel, std::uint8_t param) {
    const std::uint8_t y = low_nibble(param);
    if (channel.tick_in_row != y) return;
    switch (high_nibble(param)) {
        case extended_retrigger:
            // Starting the count over lets it reach y again, which is what makes the retrigger
            // repeat within the row.
            channel.tick_in_row = 0;
            channel.trigger = start_note;
            break;
        case extended_note_cut:
            // The period is cleared along with the frequency, so a later lookup from
            // channel.period does not bring the note back.
            channel.period = 0;
            channel.frequency = 0;
            break;
        case extended_note_delay:
            channel.trigger = start_note;
            channel.vibrato_position = 0;
            // The delayed note waits in target_period until now, so the old note keeps its period
            // up to this tick.
            channel.period = channel.target_period;
            set_frequency(channel, channel.period);
            break;
        default:
            break;
    }
}

}  // namespace

// Subtracts in int because the amount can exceed the period: 120 - 255 is -135, which compares as
// below min, where a 16-bit result would wrap to a huge period.
void slide_period_up(ChannelRecord& channel, std::uint8_t amount, std::uint16_t min) {
    const int period = channel.period - amount;
    channel.period = period < min ? min : static_cast<std::uint16_t>(period);
    set_frequency(channel, channel.period);
}

void slide_period_down(ChannelRecord& channel, std::uint8_t amount, std::uint16_t max) {
    const int period = channel.period + amount;
    channel.period = period > max ? max : static_cast<std::uint16_t>(period);
    set_frequency(channel, channel.period);
}

// Moves toward target_period from either side and never passes it: from 428 to 400 at speed 20 it
// goes 408, then 400. Once there the period stays put, but the frequency is still set again.
void glide(ChannelRecord& channel, std::uint8_t speed) {
    const int goal = channel.target_period;
    if (channel.period < goal)
        channel.period = static_cast<std::uint16_t>(std::min(channel.period + speed, goal));
    else if (channel.period > goal)
        channel.period = static_cast<std::uint16_t>(std::max(channel.period - speed, goal));
    set_frequency(channel, channel.period);
}

void raise_volume(ChannelRecord& channel, int amount, int highest) {
    channel.volume = static_cast<std::uint16_t>(std::min(channel.volume + amount, highest));
}

void lower_volume(ChannelRecord& channel, int amount) {
    channel.volume = static_cast<std::uint16_t>(std::max(channel.volume - amount, 0));
}

// Sets what the card should play without touching channel.period, which lets vibrato and arpeggio
// pass a temporary period.
void set_frequency(ChannelRecord& channel, std::uint16_t period) {
    if (player.rules == rules_tracker) {
        channel.step = tracker_step(period);
        // The upper half of step counts 1/512 bytes and Frequency Control counts 1/1024, hence the
        // doubling. Capping at 7FFFh first keeps the doubled value within 16 bits, and the dropped
        // fraction remains in channel.step.
        channel.frequency = static_cast<std::uint16_t>(std::min(channel.step >> 16, 0x7FFFu) << 1);
        return;
    }
    // The period is used directly as an index, so callers must keep it below pitch_table_entries.
    channel.frequency = player.pitch_table[period];
}

// Effects that act only on later ticks, such as the plain slides, reach the default and do nothing
// on the row tick.
void run_row_effect(ChannelRecord& channel, std::uint8_t effect, std::uint8_t param) {
    switch (effect) {
        case effect_arpeggio:
            set_arpeggio(channel, param);
            break;
        case effect_tone_portamento:
            // A zero parameter reuses the last speed. The result goes to porta_speed for later
            // rows and for 5xy, and to effect_param for this row's ticks.
            if (param == 0) param = channel.porta_speed;
            channel.porta_speed = param;
            channel.effect_param = param;
            break;
        case effect_vibrato:
            set_vibrato(channel, param);
            break;
        case effect_sample_offset:
            set_sample_offset(channel, param);
            break;
        // A jump writes order_position and a break writes break_row, so when one row holds both,
        // neither undoes the other, whichever channel comes first.
        case effect_position_jump:
            player.row = last_row;
            player.order_position = param;
            break;
        case effect_set_volume:
            // Volume 64 (C40) is stored as 63, the top of the range used here.
            channel.volume = std::min<std::uint16_t>(param, highest_volume);
            break;
        case effect_pattern_break:
            player.row = last_row;
            // The two nibbles are read as decimal digits: parameter 12h means row 12, not 18. A
            // number past the last row becomes the last row.
            player.break_row = static_cast<std::uint16_t>(
                std::min<int>(10 * high_nibble(param) + low_nibble(param), last_row));
            break;
        case effect_extended:
            run_row_extended(channel, param);
            break;
        case effect_speed_or_tempo:
            set_speed_or_tempo(param);
            break;
        default:
            break;
    }
}

void run_tick_effect(ChannelRecord& channel) {
    const std::uint8_t param = channel.effect_param;
    switch (channel.effect) {
        case effect_arpeggio:
            // Effect 0 with parameter 0 is a cell without an effect, so the frequency is left
            // alone.
            if (param != 0) set_frequency(channel, channel.arpeggio_periods[channel.arpeggio_step]);
            break;
        case effect_slide_up:
            slide_up(channel, param);
            break;
        case effect_slide_down:
            slide_down(channel, param);
            break;
        case effect_tone_portamento:
            glide(channel, param);
            break;
        case effect_vibrato:
            vibrato(channel, low_nibble(param), static_cast<std::uint8_t>(param & 0xF0));
            break;
        case effect_tone_portamento_slide:
            volume_slide(channel, param);
            // The parameter belongs to the volume slide here, so the glide takes its speed from
            // porta_speed, as last set by 3xx.
            glide(channel, channel.porta_speed);
            break;
        case effect_vibrato_slide:
            volume_slide(channel, param);
            vibrato(channel, channel.vibrato_depth, channel.vibrato_speed);
            break;
        case effect_volume_slide:
            // Unlike volume_slide, only one nibble counts: 52h raises the volume by 5 and ignores
            // the 2.
            if (high_nibble(param) != 0)
                volume_up(channel, high_nibble(param));
            else
                lower_volume(channel, low_nibble(param));
            break;
        case effect_extended:
            run_tick_extended(channel, param);
            break;
        default:
            break;
    }
}
