// The module file, the one file format the player reads: a 20-byte title,
// 31 or 15 sample headers, the song length and restart byte, a 128-position
// order table, in the 31-sample form a four-character signature that names
// the form, then the patterns and the sample data. Numbers of more than a
// byte are big-endian. The loader (launcher/player/) and modplay's check
// (host/modplay/) both read files by what this header says.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform::mod {

// The widest form has 8 channels: the player keeps a channel record, a pan
// position and a card voice for each, up to this many.
inline constexpr int max_channels = 8;

inline constexpr int max_samples = 31;  // headers in the forms with a signature
inline constexpr int old_form_samples = 15;

// Volumes are on the card's scale, 64 being full.
inline constexpr std::uint8_t full_volume = 64;

struct Form {
    char signature[5];
    std::uint8_t channels;
    // The scale of every volume sent to the card, 64 being full.
    std::uint8_t master_volume;
};

// The forms with a signature, compared byte for byte in this order. A file
// with none of them is read in the old form: 15 samples, 4 channels.
inline constexpr Form signed_forms[] = {
    {"M.K.", 4, full_volume},
    {"FLT4", 4, full_volume},
    // The format has no master volume: turning 6-channel songs down to three
    // quarters, and no other, is this player's own rule, kept as it plays.
    {"6CHN", 6, 48},
    {"8CHN", 8, full_volume},
    {"OCTA", 8, full_volume},
};
inline constexpr Form old_form = {"", 4, full_volume};

// The file's layout, as offsets from its start.
inline constexpr std::uint16_t title_bytes = 20;
inline constexpr std::uint16_t sample_headers_offset = title_bytes;
inline constexpr std::uint16_t sample_header_bytes = 30;
inline constexpr int order_positions = 128;
inline constexpr std::uint16_t signature_bytes = 4;

// A sample header's fields, as offsets within it.
namespace sample_field {
inline constexpr int name = 0;          // 22 bytes, not read by the player
inline constexpr int length = 22;       // word: in 16-bit words
inline constexpr int finetune = 24;     // byte: bits 3-0, 0..7 up, 8..15 down by 8..1
inline constexpr int volume = 25;       // byte: 0..64
inline constexpr int loop_start = 26;   // word: in words, in bytes in the old form
inline constexpr int loop_length = 28;  // word: in words in both forms
inline constexpr int name_bytes = 22;
}  // namespace sample_field
inline constexpr std::uint8_t finetune_mask = 0x0F;

// A sample of this many words or fewer is empty: nothing of it is played,
// but its bytes are still in the file.
inline constexpr std::uint16_t empty_sample_words = 2;
// The bytes that sound of a sample whose header gives `words`.
inline constexpr std::uint32_t sounding_bytes(std::uint32_t words) {
    return words > empty_sample_words ? 2 * words : 0;
}
// A loop of this many bytes or fewer is no loop.
inline constexpr std::uint32_t no_loop_bytes = 2;

// After the sample headers: the song length (order positions played), the
// restart byte, then the order table.
inline constexpr int song_length_at = 0;
inline constexpr int restart_at = 1;
inline constexpr int order_table_at = 2;
// A restart byte below this is the position that the song goes on from at
// its end; any other means position 0.
inline constexpr std::uint8_t restart_limit = 120;

// A pattern is 64 rows of one 4-byte cell a channel, channel 0 first.
inline constexpr int rows_per_pattern = 64;
inline constexpr int cell_bytes = 4;

// A cell's fields. Its bytes: the sample number's high nibble and the
// period's top 4 bits, the period's low byte, the sample number's low nibble
// and the effect, the effect's parameter.
struct Cell {
    std::uint8_t sample;   // 0: none
    std::uint16_t period;  // 0: no note
    std::uint8_t effect;   // 0..15
    std::uint8_t param;
};
inline constexpr Cell read_cell(const std::uint8_t* cell) {
    return {static_cast<std::uint8_t>((cell[0] & 0xF0) | cell[2] >> 4),
            static_cast<std::uint16_t>((cell[0] & 0x0F) << 8 | cell[1]),
            static_cast<std::uint8_t>(cell[2] & 0x0F), cell[3]};
}

inline constexpr int sample_count(bool has_31_samples) {
    return has_31_samples ? max_samples : old_form_samples;
}
// The song length byte's offset, after `samples` headers.
inline constexpr std::uint16_t song_offset(int samples) {
    return static_cast<std::uint16_t>(sample_headers_offset + samples * sample_header_bytes);
}
inline constexpr std::uint16_t signature_offset =
    song_offset(max_samples) + order_table_at + order_positions;  // 1080
// The patterns begin right after the header.
inline constexpr std::uint16_t header_31_bytes = signature_offset + signature_bytes;  // 1084
inline constexpr std::uint16_t header_15_bytes =
    song_offset(old_form_samples) + order_table_at + order_positions;  // 600
inline constexpr std::uint16_t header_bytes(bool has_31_samples) {
    return has_31_samples ? header_31_bytes : header_15_bytes;
}

inline constexpr std::uint16_t big_endian_word(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

// The form named by the four bytes at signature_offset, or null for the old form.
inline const Form* signed_form(const std::uint8_t* signature) {
    for (const Form& form : signed_forms)
        if (std::memcmp(signature, form.signature, signature_bytes) == 0) return &form;
    return nullptr;
}

// Positions played: the table holds 128, and a longer song plays those.
inline constexpr std::uint8_t played_song_length(std::uint8_t stored) {
    return stored <= order_positions ? stored : order_positions;
}

// The patterns in the file: one more than the highest pattern number in
// the whole order table, also beyond the song length.
inline constexpr int pattern_count(const std::uint8_t* order_table) {
    std::uint8_t highest = 0;
    for (int i = 0; i < order_positions; ++i)
        if (order_table[i] > highest) highest = order_table[i];
    return highest + 1;
}
inline constexpr std::uint32_t pattern_bytes(int channels) {
    return std::uint32_t{rows_per_pattern} * cell_bytes * static_cast<std::uint32_t>(channels);
}

struct Loop {
    std::uint32_t start;  // bytes
    std::uint32_t length;
};

// A sample header's loop in bytes, kept within the sample's `length` bytes:
// a loop that starts at or past the end is none, and one that runs past it
// ends there.
inline constexpr Loop sample_loop(const std::uint8_t* header, bool has_31_samples,
                                  std::uint32_t length) {
    Loop loop{big_endian_word(header + sample_field::loop_start),
              2u * big_endian_word(header + sample_field::loop_length)};
    if (has_31_samples) loop.start *= 2;
    if (loop.start >= length) return {0, 0};
    if (loop.start + loop.length > length) loop.length = length - loop.start;
    return loop;
}

}  // namespace platform::mod
