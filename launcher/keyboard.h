// The launcher's keyboard handler: every key goes into the key state table,
// and nothing reaches the BIOS while it is installed.
#pragma once

#include <cstdint>

// One byte per scan code, 1 while the key is held; E0h-prefixed keys at 80h + code.
extern volatile std::uint8_t key_state_table[256];
extern std::uint8_t extended_prefix;

void hook_keyboard();
void unhook_keyboard();
void keyboard_interrupt();
