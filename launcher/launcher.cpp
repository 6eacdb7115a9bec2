#include "launcher/launcher.h"

#include <cstdint>

#include "launcher/embedded_module.h"
#include "launcher/keyboard.h"
#include "launcher/messages.h"
#include "launcher/player/player.h"
#include "platform/dos_psp.h"
#include "platform/platform.h"

using namespace platform;

std::uint16_t gus_base = 0x200;

namespace {

constexpr std::uint8_t scan_y = 0x15;
constexpr std::uint8_t scan_n = 0x31;
constexpr std::uint8_t scan_1 = 0x02;
constexpr std::uint8_t port_keys = 6;

constexpr char temporary_file_name[] = "K0RV4N.M0D";
constexpr char show_program_name[] = "KRV_LA.000";
constexpr std::uint8_t command_tail_record[3] = {0x00, ' ', psp::command_tail_end};

std::uint8_t gus_chosen = 0;
std::uint8_t port_code = 0;
// Set once player_start has run: player_stop must only undo a start that happened.
std::uint8_t player_running = 0;
ExecParameters exec_parameters = {};

// Step 3: N is tested before Y, so holding both answers N.
bool ask_for_card() {
    for (;;) {
        if (key_state_table[scan_n]) return false;
        if (key_state_table[scan_y]) return true;
        pause();
    }
}

// Step 5: the first held key of 1..6 wins.
std::uint8_t ask_for_port() {
    for (;;) {
        for (std::uint8_t k = 0; k < port_keys; ++k)
            if (key_state_table[scan_1 + k]) return static_cast<std::uint8_t>(k + 1);
        pause();
    }
}

std::uint16_t embedded_module_bytes() {
    return static_cast<std::uint16_t>(embedded_module[0] | embedded_module[1] << 8);
}

// Writes the embedded module to the temporary file. On any failure the file
// is removed again, so that nothing is left behind and nothing is loaded.
bool write_temporary_file() {
    const DosResult created = dos_create(temporary_file_name, 0);
    if (created.carry) return false;
    dos_close(static_cast<std::uint16_t>(created.value));
    const DosResult opened = dos_open(temporary_file_name, 0xC2);
    if (opened.carry) {
        dos_delete(temporary_file_name);
        return false;
    }
    const auto handle = static_cast<std::uint16_t>(opened.value);
    const std::uint16_t count = embedded_module_bytes();
    const DosResult written = dos_write(handle, embedded_module + 2, count);
    const DosResult closed = dos_close(handle);
    if (written.carry || written.value != count || closed.carry) {
        dos_delete(temporary_file_name);
        return false;
    }
    return true;
}

void start_music() {
    if (!write_temporary_file()) return;
    const LoadResult loaded = load_module(temporary_file_name);
    dos_delete(temporary_file_name);
    if (loaded.carry) return;  // no patterns to play from
    player_start();
    player_running = 1;
}

void run_show() {
    exec_parameters.environment_segment = 0;
    exec_parameters.command_tail = command_tail_record;
    const std::uint16_t psp_segment = dos_psp_segment();
    exec_parameters.first_fcb = far_pointer(psp_segment, psp::first_fcb);
    exec_parameters.second_fcb = far_pointer(psp_segment, psp::second_fcb);
    dos_exec(show_program_name, &exec_parameters);
}

}  // namespace

void run_launcher() {
    hook_keyboard();
    dos_print_string(banner_message);
    if (ask_for_card()) {
        dos_print_string(port_question_message);
        const std::uint8_t key = ask_for_port();
        dos_print_string(port_echo_messages[key - 1]);
        port_code = static_cast<std::uint8_t>(key * 0x10);
        gus_base = static_cast<std::uint16_t>(gus_base + port_code);
        gus_chosen = 1;
        card_init();
        song_init();
    }
    if (gus_chosen) start_music();
    bios_set_mode(0x13);
    // The real-mode stack needs no saving here: EXEC returns with the
    // caller's state intact.
    run_show();
    bios_set_mode(0x03);
    dos_print_string(closing_message);
    if (player_running) player_stop();
    unhook_keyboard();
    dos_terminate(0);
}
