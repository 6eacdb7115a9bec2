/*
 * Replaces the keyboard interrupt handler with one that turns scan codes into held or released
 * marks in a shared table, which the launcher polls. The old vector is kept from hook to unhook,
 * so the two calls come in that order, once each.
 */
#include "launcher/keyboard.h"

#include "platform/keyboard_8042.h"
#include "platform/pic_8259.h"
#include "platform/platform.h"

using namespace platform;

volatile std::uint8_t key_state_table[256] = {};
std::uint8_t extended_prefix = 0;

namespace {

FarPointer saved_keyboard_vector = 0;

}  // namespace

void hook_keyboard() {
    disable_interrupts();
    saved_keyboard_vector = dos_get_vector(pic::keyboard_vector);
    dos_set_vector(pic::keyboard_vector, code_address(keyboard_interrupt));
    enable_interrupts();
}

void unhook_keyboard() {
    disable_interrupts();
    dos_set_vector(pic::keyboard_vector, saved_keyboard_vector);
    enable_interrupts();
}

void keyboard_interrupt() {
    disable_interrupts();
    const std::uint8_t code = in8(keyboard::data_port);
    const std::uint8_t control = in8(keyboard::port_b);
    out8(keyboard::port_b, control | keyboard::port_b_clear_keyboard);
    out8(keyboard::port_b, static_cast<std::uint8_t>(control & ~keyboard::port_b_clear_keyboard));
    if (code == keyboard::extended_prefix) {
        extended_prefix = 0x80;
        // The prefix arrives with an interrupt of its own, which must be ended before the PIC
        // delivers the code after it.
        out8(pic::command_port, pic::non_specific_eoi);
        return;
    }
    // E0h 48h marks entry 48h + 80h = C8h; the release, E0h C8h, clears the same entry because the
    // break bit is masked off first.
    const std::uint8_t entry =
        static_cast<std::uint8_t>((code & ~keyboard::break_bit) + extended_prefix);
    key_state_table[entry] = (code & keyboard::break_bit) ? 0 : 1;
    extended_prefix = 0;
    out8(pic::command_port, pic::non_specific_eoi);
    enable_interrupts();
}
