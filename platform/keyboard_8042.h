// The keyboard side of the PC: the 8042 keyboard controller at ports 60h/64h,
// system control port B at 61h, and the scan codes (set 1) that the keyboard
// sends through them. Each byte in the 8042's output buffer raises IRQ 1; the
// handler reads it at 60h and pulses bit 7 of port B to acknowledge it, as on
// the PC/XT. Names as in IBM's technical references.
#pragma once

#include <cstdint>

namespace platform::keyboard {

inline constexpr std::uint16_t data_port = 0x60;  // 8042 output buffer (read), input buffer (write)
inline constexpr std::uint16_t port_b = 0x61;     // system control port B (8255 PPI port B)
inline constexpr std::uint16_t status_port = 0x64;  // 8042 status register (read), command (write)

inline constexpr std::uint8_t status_obf = 0x01;  // status bit 0 OBF: a byte waits at port 60h
inline constexpr std::uint8_t status_sys = 0x04;  // status bit 2 SYS: the self test passed
inline constexpr std::uint8_t status_a2 = 0x08;  // status bit 3 A2: the last write went to port 64h
inline constexpr std::uint8_t status_inh = 0x10;  // status bit 4 INH: keyboard not inhibited

inline constexpr std::uint8_t port_b_clear_keyboard = 0x80;  // port B bit 7: acknowledge the byte

inline constexpr std::uint8_t break_bit = 0x80;        // set in a scan code when the key goes up
inline constexpr std::uint8_t extended_prefix = 0xE0;  // the byte before an extended key's code
inline constexpr std::uint8_t pause_prefix = 0xE1;     // the byte before each half of Pause's codes

}  // namespace platform::keyboard
