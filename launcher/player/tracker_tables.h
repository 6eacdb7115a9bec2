// The tables of the tracker's rules: five octaves of periods per finetune
// row, the tracker's vibrato sine, card levels for its volumes 0..64, the
// card's exact step for any period and the tick clock for any tempo.
#pragma once

#include <array>
#include <cstdint>

#include "launcher/player/tables.h"
#include "platform/mod_format.h"

inline constexpr int tracker_note_count = 60;  // C-0 to B-4
inline constexpr int tracker_highest_note = tracker_note_count - 1;
inline constexpr int tracker_highest_volume = platform::mod::full_volume;

// The 6- and 8-channel trackers' octaves 0 and 4 around the three of the
// period table: octave 0 is octave 1 doubled, octave 4 octave 3 halved
// (rounded down), row by row.
inline constexpr auto tracker_period_table = [] {
    std::array<std::array<std::uint16_t, tracker_note_count>, finetune_rows> rows{};
    for (int r = 0; r < finetune_rows; ++r) {
        for (int n = 0; n < 12; ++n) {
            rows[r][n] = static_cast<std::uint16_t>(2 * period_table[r][n]);
            rows[r][48 + n] = static_cast<std::uint16_t>(period_table[r][24 + n] / 2);
        }
        for (int n = 0; n < note_count; ++n) rows[r][12 + n] = period_table[r][n];
    }
    return rows;
}();

// The note of a period in a row, as the tracker finds it: the first column
// whose period is not above it (the highest note for a period below them all).
inline constexpr int tracker_note_of(const std::array<std::uint16_t, tracker_note_count>& row,
                                     std::uint16_t period) {
    int n = 0;
    while (n < tracker_highest_note && row[n] > period) ++n;
    return n;
}

// ProTracker's half sine, 255 sin(pi i / 32) rounded down, as it ships.
inline constexpr std::uint8_t tracker_vibrato_table[32] = {
    0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
    255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97,  74,  49,  24,
};

// GF1 current-volume levels for the volumes 0..64, in proportion to the
// volume as the Amiga's are (the level rises by 256 for each doubling): 63
// is the intro's loudest level, 0 its near-silence.
inline constexpr std::uint16_t tracker_volume_table[tracker_highest_volume + 1] = {
    0x4E20, 0x7FE0, 0x8FE0, 0x9940, 0x9FE0, 0xA500, 0xA940, 0xACC0, 0xAFE0, 0xB290, 0xB500,
    0xB730, 0xB940, 0xBB10, 0xBCC0, 0xBE60, 0xBFE0, 0xC140, 0xC290, 0xC3D0, 0xC500, 0xC620,
    0xC730, 0xC840, 0xC940, 0xCA30, 0xCB10, 0xCBF0, 0xCCC0, 0xCD90, 0xCE60, 0xCF20, 0xCFE0,
    0xD090, 0xD140, 0xD1F0, 0xD290, 0xD330, 0xD3D0, 0xD470, 0xD500, 0xD590, 0xD620, 0xD6B0,
    0xD730, 0xD7C0, 0xD840, 0xD8C0, 0xD940, 0xD9B0, 0xDA30, 0xDAA0, 0xDB10, 0xDB80, 0xDBF0,
    0xDC60, 0xDCC0, 0xDD30, 0xDD90, 0xDE00, 0xDE60, 0xDEC0, 0xDF20, 0xDF80, 0xDFE0,
};

// On the PAL Amiga that ProTracker ran on, a period plays a sample at
// 3,546,895 / period bytes a second (half the colour clock); the card, with
// 20 voices, makes 30,870 frames a second (617,400 / 20) and steps in 1/512
// byte. This is 3,546,895 * 512 / 30,870 * 2^16, rounded.
inline constexpr std::uint32_t step_per_period = 3'855'330'324u;
// The smallest period whose step still fits Frequency Control.
inline constexpr std::uint16_t shortest_period = 2;

// The card's step for a period, in 1/512 byte with 16 bits of fraction.
inline constexpr std::uint32_t tracker_step(std::uint16_t period) {
    if (period == 0) return 0;
    return step_per_period / (period < shortest_period ? shortest_period : period);
}
