// The player's data segment: the loader's results, the song position, the
// tick clock and one channel record per channel. All 0 at program start.
#pragma once

#include <cstdint>

#include "platform/mod_format.h"
#include "platform/platform.h"
#include "platform/song_position.h"

inline constexpr int pitch_table_entries = 909;

// Which rules the replay follows: the intro's own, or the Amiga trackers'
// (ProTracker's) that made the modules. The launcher plays by the intro's.
enum Rules : std::uint8_t {
    rules_intro = 0,
    rules_tracker = 1,
};

// What the voice update step has to do for a channel.
enum Trigger : std::uint16_t { trigger_none = 0, swap_sample = 1, start_note = 2 };

struct ChannelRecord {
    std::uint32_t sample_start;  // card address of the channel's sample
    std::uint16_t frequency;     // GF1 frequency value to send
    std::uint16_t volume;        // 0..63
    std::uint16_t previous_volume;
    std::uint16_t finetune;  // row of period_table
    std::uint16_t loop_start;
    std::uint16_t loop_length;
    std::uint16_t sample_end;
    std::uint16_t period;
    std::uint8_t effect;  // an Effect (effects.h)
    std::uint8_t effect_param;
    std::uint8_t vibrato_position;
    std::uint8_t vibrato_depth;
    std::uint8_t vibrato_speed;  // in bits 7-4
    std::uint16_t target_period;
    std::uint8_t porta_speed;
    std::uint16_t tick_in_row;
    std::uint16_t sample_number;  // 1..31, 0 until one is given
    std::uint16_t previous_sample_number;
    std::uint16_t arpeggio_periods[3];
    std::uint16_t arpeggio_step;
    std::uint16_t trigger;
    std::uint16_t voice_mode;  // GF1 Voice Control: 00h play once, 08h loop
    std::uint16_t start_offset;

    // Kept by the tracker's rules only.
    std::uint32_t step;            // the card's step per frame for `period`, 1/512 byte << 16
    std::uint32_t card_step;       // the step the last voice update sent
    std::uint16_t step_error;      // what the steps sent so far lag behind card_step, << 16
    std::uint16_t sent_frequency;  // Frequency Control as last written
    std::int16_t tremolo_delta;    // what tremolo adds to `volume` on the card
    std::uint8_t tremolo_position;
    std::uint8_t tremolo_param;  // remembered speed (bits 7-4) and depth
    std::uint8_t wave_control;   // E4y in bits 3-0, E7y in bits 7-4
    std::uint8_t glissando;      // E3y: tone portamento in whole notes
    std::uint8_t offset_param;   // remembered 9xx
    std::uint8_t loop_row;       // E60: where the pattern loop starts
    std::uint8_t loop_count;     // E6y: passes still to play
    std::uint8_t note_in_cell;   // the row gave a note (for EDy and E9y)
};

struct PlayerData {
    std::uint8_t rules;  // a Rules; set before song_init
    // Left by load_module. Sample number s is entry s - 1 of the sample tables.
    std::uint8_t channel_count;
    std::uint8_t master_volume;
    std::uint8_t has_31_samples;
    std::uint8_t song_length;
    std::uint8_t restart_position;
    std::uint8_t order_table[platform::mod::order_positions];
    std::uint16_t pattern_memory;  // segment of the pattern block
    std::uint32_t sample_address[platform::mod::max_samples];
    std::uint16_t sample_length[platform::mod::max_samples];
    std::uint8_t sample_volume[platform::mod::max_samples];
    std::uint8_t sample_finetune[platform::mod::max_samples];
    std::uint16_t sample_loop_start[platform::mod::max_samples];
    std::uint16_t sample_loop_length[platform::mod::max_samples];
    std::uint8_t load_error;
    std::uint32_t dram_next;

    // Built by card_init.
    std::uint16_t pitch_table[pitch_table_entries];

    // The tick clock.
    std::uint32_t tick_increment;
    std::uint32_t tick_accumulator;
    std::uint16_t interrupts_since_tick;
    std::uint16_t bios_countdown;
    platform::FarPointer old_timer_vector;

    // The song position.
    std::uint16_t speed;
    std::uint16_t tick_countdown;
    std::uint16_t row;
    std::uint16_t order_position;
    std::uint16_t break_row;
    platform::FarPointer row_pointer;
    platform::FarPointer pattern_start;  // row 0 of the pattern playing
    // The tracker's rules only: rows that the row read last plays again
    // (EEy), and the row that a pattern loop (E6y) goes back to.
    std::uint8_t delay_rows;
    std::uint8_t repeating_row;  // 1 while a delayed row plays again
    std::uint8_t loop_jump;      // 1 when the next row is loop_jump_row
    std::uint8_t loop_jump_row;
    std::uint8_t leaves_pattern;  // 1 when the row read last jumps or breaks (Bxx, Dxx)
    // Published at 0040:00F0 after every interrupt.
    platform::SongPosition song_position;

    ChannelRecord channel_records[platform::mod::max_channels];
};

extern PlayerData player;
