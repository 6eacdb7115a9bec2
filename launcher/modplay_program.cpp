#include "launcher/modplay_program.h"

#include <cstddef>
#include <cstring>

#include "launcher/player/player.h"
#include "launcher/player/player_data.h"
#include "platform/platform.h"

using namespace platform;

namespace {

constexpr std::uint16_t psp_command_tail = 0x80;  // a count, the characters, CR
constexpr std::uint16_t bios_data_segment = 0x0040;
constexpr std::uint16_t key_buffer_head = 0x1A;  // BIOS keyboard buffer, 0040:001Ah
constexpr std::uint16_t key_buffer_tail = 0x1C;
constexpr std::size_t longest_file_name = 12;  // 8.3

char module_name[longest_file_name + 1] = {};
bool loop_song = false;

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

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

bool read_command_tail() {
    const std::uint8_t* tail = memory(dos_psp_segment()) + psp_command_tail;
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
    gus_base = static_cast<std::uint16_t>(hex_value(port[0]) << 8 | hex_value(port[1]) << 4 |
                                          hex_value(port[2]));

    const char* option = next_word(port + length, end, &length);
    loop_song = length == 2 && option[0] == '/' && (option[1] | 0x20) == 'l';
    if (length != 0 && !loop_song) return false;
    next_word(option + length, end, &length);
    return length == 0;
}

bool key_waiting() {
    const std::uint8_t* bios_data = memory(bios_data_segment);
    return std::memcmp(bios_data + key_buffer_head, bios_data + key_buffer_tail, 2) != 0;
}

bool song_came_round() {
    return player.song_position.passes != 0;
}

}  // namespace

extern "C" void krv_modplay_entry(const krv_bus* bus) {
    attach(bus);
    if (!read_command_tail()) dos_terminate(bad_command_line);
    card_init();
    song_init();
    const LoadResult loaded = load_module(module_name);
    if (loaded.carry) dos_terminate(loaded.error);
    player_start();
    while (!key_waiting() && (loop_song || !song_came_round())) pause();
    player_stop();
    dos_terminate(0);
}
