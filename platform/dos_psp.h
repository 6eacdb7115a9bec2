// The program segment prefix: the 256 bytes that DOS puts in front of every
// program it starts, at the segment that INT 21h AH=62h returns. Offsets as
// in Microsoft's MS-DOS Programmer's Reference.
#pragma once

#include <cstdint>

namespace platform::psp {

inline constexpr std::uint16_t bytes = 0x100;  // the prefix's size; the program follows it

inline constexpr std::uint16_t int_20h = 0x00;              // CD 20: INT 20h, terminate
inline constexpr std::uint16_t memory_end_segment = 0x02;   // word: first segment past the program
inline constexpr std::uint16_t parent_psp = 0x16;           // word: the PSP of the parent program
inline constexpr std::uint16_t environment_segment = 0x2C;  // word: the environment block
inline constexpr std::uint16_t first_fcb = 0x5C;            // first FCB, from the first argument
inline constexpr std::uint16_t second_fcb = 0x6C;           // second FCB, from the second argument
inline constexpr std::uint16_t command_tail = 0x80;         // length byte, text, then CR (0Dh)
inline constexpr std::uint16_t command_tail_bytes =
    0x80;  // the most the tail takes, length included

inline constexpr std::uint8_t command_tail_end = 0x0D;  // CR ends the tail's text

}  // namespace platform::psp
