// Intel 8253 programmable interval timer at ports 40h..43h, clocked at
// 1,193,182 Hz (the 14.31818 MHz crystal over 12). Counter 0 drives IRQ 0,
// counter 1 the DRAM refresh, counter 2 the speaker. A control word at 43h
// selects a counter (SC), how its count is loaded (RL), its mode (M2..M0) and
// binary or BCD counting (bit 0 clear: binary); the count then goes to the
// counter's own port. Names as in Intel's data sheet.
#pragma once

#include <cstdint>

namespace platform::pit {

inline constexpr std::int64_t input_hz = 1'193'182;  // CLK input of all three counters

inline constexpr std::uint16_t counter_0_port = 0x40;     // counter 0: IRQ 0
inline constexpr std::uint16_t counter_1_port = 0x41;     // counter 1: DRAM refresh
inline constexpr std::uint16_t counter_2_port = 0x42;     // counter 2: speaker
inline constexpr std::uint16_t control_word_port = 0x43;  // control word register (write only)

inline constexpr std::uint8_t sc_mask = 0xC0;       // SC1 SC0: the counter this word is for
inline constexpr std::uint8_t sc_counter_0 = 0x00;  // SC = 0: counter 0
inline constexpr std::uint8_t rl_mask = 0x30;       // RL1 RL0: how the count is read or loaded
inline constexpr std::uint8_t rl_latch = 0x00;      // RL = 0: latch the count for reading
inline constexpr std::uint8_t rl_lsb = 0x10;        // RL = 1: least significant byte only
inline constexpr std::uint8_t rl_msb = 0x20;        // RL = 2: most significant byte only
inline constexpr std::uint8_t rl_lsb_msb = 0x30;    // RL = 3: LSB, then MSB
inline constexpr std::uint8_t mode_3 = 0x06;        // M = 3: square wave generator

}  // namespace platform::pit
