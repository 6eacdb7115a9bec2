// What each effect does to a channel record and the song variables, on the
// row tick that read it and on the later ticks of its row.
#pragma once

#include <cstdint>

#include "launcher/player/player_data.h"

// The effect of a cell: bits 3-0 of its third byte, the parameter in the
// fourth.
enum Effect : std::uint8_t {
    effect_arpeggio = 0x0,               // 0xy: the note, +x and +y semitones in turn
    effect_slide_up = 0x1,               // 1xx: period down by xx each tick
    effect_slide_down = 0x2,             // 2xx: period up by xx each tick
    effect_tone_portamento = 0x3,        // 3xx: glide toward the note by xx each tick
    effect_vibrato = 0x4,                // 4xy: speed x, depth y
    effect_tone_portamento_slide = 0x5,  // 5xy: glide on, and volume slide by x - y
    effect_vibrato_slide = 0x6,          // 6xy: vibrato on, and volume slide by x - y
    effect_tremolo = 0x7,                // 7xy: volume swings, speed x, depth y (intro: ignored)
    effect_set_panning = 0x8,            // 8xx: ignored
    effect_sample_offset = 0x9,          // 9xx: start xx * 256 bytes in
    effect_volume_slide = 0xA,           // Axy: volume up by x, or down by y, each tick
    effect_position_jump = 0xB,          // Bxx: next row from order position xx
    effect_set_volume = 0xC,             // Cxx: volume xx, at most 63
    effect_pattern_break = 0xD,          // Dxy: next pattern from row 10x + y
    effect_extended = 0xE,               // Exy: sub-effect x (below) with y
    effect_speed_or_tempo = 0xF,         // Fxx: ticks per row below 32, else tempo
};

// The sub-effects of Exy, by x. E0y, E8y and EFy are ignored; the intro's
// rules ignore E3y to E7y and EEy too.
enum ExtendedEffect : std::uint8_t {
    extended_fine_slide_up = 0x1,     // E1y: period down by y once
    extended_fine_slide_down = 0x2,   // E2y: period up by y once
    extended_glissando = 0x3,         // E3y: y not 0: tone portamento in whole notes
    extended_vibrato_wave = 0x4,      // E4y: vibrato waveform
    extended_set_finetune = 0x5,      // E5y: finetune row y
    extended_pattern_loop = 0x6,      // E6y: y 0 marks the loop's start; else plays it y more times
    extended_tremolo_wave = 0x7,      // E7y: tremolo waveform
    extended_retrigger = 0x9,         // E9y: restart the note every y ticks
    extended_fine_volume_up = 0xA,    // EAy: volume up by y once
    extended_fine_volume_down = 0xB,  // EBy: volume down by y once
    extended_note_cut = 0xC,          // ECy: silence on tick y
    extended_note_delay = 0xD,        // EDy: start the note on tick y
    extended_pattern_delay = 0xE,     // EEy: the row plays y more times
};

// The two halves of a parameter xy.
inline std::uint8_t high_nibble(std::uint8_t param) {
    return static_cast<std::uint8_t>(param >> 4);
}
inline std::uint8_t low_nibble(std::uint8_t param) {
    return static_cast<std::uint8_t>(param & 0x0F);
}

// frequency <- the card's value for the period: pitch_table[period] under
// the intro's rules, the exact step under the tracker's.
void set_frequency(ChannelRecord& channel, std::uint16_t period);

// The volume the card plays: `volume` with what tremolo adds.
inline std::uint16_t heard_volume(const ChannelRecord& channel) {
    const int volume = channel.volume + channel.tremolo_delta;
    return static_cast<std::uint16_t>(volume < 0 ? 0 : volume);
}

// Steps that both rule sets take: slides of the period within a limit, the
// glide of tone portamento toward `target_period`, volume up and down.
void slide_period_up(ChannelRecord& channel, std::uint8_t amount, std::uint16_t min);
void slide_period_down(ChannelRecord& channel, std::uint8_t amount, std::uint16_t max);
void glide(ChannelRecord& channel, std::uint8_t speed);
void raise_volume(ChannelRecord& channel, int amount, int highest);
void lower_volume(ChannelRecord& channel, int amount);

// The intro's rules (effects.cpp).
void run_row_effect(ChannelRecord& channel, std::uint8_t effect, std::uint8_t param);
void run_tick_effect(ChannelRecord& channel);

// A new note starts the vibrato's and the tremolo's waveforms afresh, unless
// E4y or E7y (the tracker's rules) asked to keep them.
void restart_waveforms(ChannelRecord& channel);

// The tracker's rules (tracker_effects.cpp): the row handler on the row
// tick, the tick handler on the later ticks and on a delayed row's repeats.
void run_tracker_row_effect(ChannelRecord& channel, std::uint8_t effect, std::uint8_t param);
void run_tracker_tick_effect(ChannelRecord& channel);
