#include "launcher/keyboard.h"

#include "platform/platform.h"

using namespace platform;

volatile std::uint8_t key_state_table[256] = {};
std::uint8_t extended_prefix = 0;

namespace {

constexpr std::uint8_t keyboard_vector = 0x09;
constexpr std::uint16_t keyboard_data_port = 0x60;
constexpr std::uint16_t system_control_port_b = 0x61;
constexpr std::uint16_t pic_command_port = 0x20;
constexpr std::uint8_t end_of_interrupt = 0x20;
constexpr std::uint8_t extended_code = 0xE0;

FarPointer saved_keyboard_vector = 0;

}  // namespace

void hook_keyboard() {
    disable_interrupts();
    saved_keyboard_vector = dos_get_vector(keyboard_vector);
    dos_set_vector(keyboard_vector, code_address(keyboard_interrupt));
    enable_interrupts();
}

void unhook_keyboard() {
    disable_interrupts();
    dos_set_vector(keyboard_vector, saved_keyboard_vector);
    enable_interrupts();
}

void keyboard_interrupt() {
    disable_interrupts();
    const std::uint8_t code = in8(keyboard_data_port);
    const std::uint8_t control = in8(system_control_port_b);
    out8(system_control_port_b, control | 0x80);
    out8(system_control_port_b, control & 0x7F);
    if (code == extended_code) {
        extended_prefix = 0x80;
        out8(pic_command_port, end_of_interrupt);
        return;
    }
    const std::uint8_t entry = static_cast<std::uint8_t>((code & 0x7F) + extended_prefix);
    key_state_table[entry] = (code & 0x80) ? 0 : 1;
    extended_prefix = 0;
    out8(pic_command_port, end_of_interrupt);
    enable_interrupts();
}
