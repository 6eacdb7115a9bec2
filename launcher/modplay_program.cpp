/*
 * Plays one module file, named on the DOS command tail, until a key waits or the song has come
 * round often enough. read_command_tail leaves its answers in the variables here and in gus_base
 * and player.rules, so it has to run before the card and song are set up. Each failure ends the
 * program with its own return code before the player starts.
 */
#include "launcher/modplay_program.h"

#include <cstddef>
#include <cstring>

#include "launcher/player/player.h"
#include "launcher/player/player_data.h"
#include "platform/bios_data_area.h"
#include "platform/dos_psp.h"
#include "platform/platform.h"

using namespace platform;

namespace {

constexpr std::size_t longest_file_name = 12;  // 8.3

char module_name[longest_file_name + 1] = {};
bool loop_song = false;
bool repeat_given = false;
std::uint16_t repeats = 0;  // times the song comes round before the end

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Expects a character is_hex_digit accepts. Setting bit 20h folds capitals, so 'B' becomes 'b' and
// gives 11.
int hex_value(char c) {
    if (c <= '9') return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// The next word of the tail, up to a blank or its end.
const char* next_word(const char* p, const char* end, std::size_t* length) {
    while (p < end && *p == ' ') ++p;
    const char* word = p;
    while (p < end && *p != ' ') ++p;
    *length = static_cast<std::size_t>(p - word);
    return word;
}

// /L loops, /Rn plays the song n more times (1..9999), /T plays by the
// tracker's rules; each once, and /L or /R.
bool read_option(const char* option, std::size_t length) {
    if (length < 2 || option[0] != '/') return false;
    const char letter = static_cast<char>(option[1] | 0x20);
    if (letter == 't') {
        // The rules themselves record that /T was given, so a second one is refused.
        if (player.rules == rules_tracker) return false;
        player.rules = rules_tracker;
        return length == 2;
    }
    if (loop_song || repeat_given) return false;
    if (letter == 'l') {
        loop_song = true;
        return length == 2;
    }
    // Three to six characters leave one to four digits, at most 9999, which fits the 16-bit count.
    if (letter != 'r' || length < 3 || length > 6) return false;
    repeat_given = true;
    for (std::size_t i = 2; i < length; ++i) {
        if (option[i] < '0' || option[i] > '9') return false;
        repeats = static_cast<std::uint16_t>(repeats * 10 + (option[i] - '0'));
    }
    return true;
}

bool read_command_tail() {
    // The first byte is the tail's length and the text follows it; end comes from that count, not
    // from a terminator.
    const std::uint8_t* tail = memory(dos_psp_segment()) + psp::command_tail;
    const char* p = reinterpret_cast<const char*>(tail + 1);
    const char* end = p + tail[0];
    std::size_t length = 0;
    const char* name = next_word(p, end, &length);
    if (length == 0 || length > longest_file_name) return false;
    std::memcpy(module_name, name, length);
    module_name[length] = '\0';

    const char* port = next_word(name + length, end, &length);
    if (length != 3 || !is_hex_digit(port[0]) || !is_hex_digit(port[1]) || !is_hex_digit(port[2]))
        return false;
    // "220" becomes 200h | 20h | 0, that is 220h.
    gus_base = static_cast<std::uint16_t>(hex_value(port[0]) << 8 | hex_value(port[1]) << 4 |
                                          hex_value(port[2]));

    loop_song = false;
    repeat_given = false;
    repeats = 0;
    for (const char* option = next_word(port + length, end, &length); length != 0;
         option = next_word(option + length, end, &length))
        if (!read_option(option, length)) return false;
    return true;
}

bool key_waiting() {
    // The BIOS keyboard buffer is empty when its head and tail pointers are equal. The key is only
    // noticed, not taken out.
    const std::uint8_t* data = memory(bios_data::segment);
    return std::memcmp(data + bios_data::buffer_head, data + bios_data::buffer_tail, 2) != 0;
}

bool song_ended() {
    // Without /R, repeats is 0 and the first completed pass ends the song; /R2 ends it at the
    // third.
    return !loop_song && player.song_position.passes > repeats;
}

}  // namespace

extern "C" void krv_modplay_entry(const krv_bus* bus) {
    attach(bus);
    // Linked into its executable rather than loaded afresh for each run, it
    // starts the player's data as a load would leave them.
    player = PlayerData{};
    // Must follow the reset above, which would wipe the rules /T sets.
    if (!read_command_tail()) dos_terminate(bad_command_line);
    card_init();
    song_init();
    const LoadResult loaded = load_module(module_name);
    // The player has not started yet, so there is nothing for player_stop to undo.
    if (loaded.carry) dos_terminate(loaded.error);
    player_start();
    while (!key_waiting() && !song_ended()) pause();
    player_stop();
    dos_terminate(0);
}
