// The BIOS data area at segment 0040h: what the BIOS keeps for itself and for
// the programs (the keyboard buffer, the video mode and cursor, the tick
// count). Offsets within the segment and names as in IBM's PC AT Technical
// Reference BIOS listing.
#pragma once

#include <cstdint>

namespace platform::bios_data {

inline constexpr std::uint16_t segment = 0x0040;

inline constexpr std::uint16_t buffer_head = 0x1A;    // word: offset of the next key to read
inline constexpr std::uint16_t buffer_tail = 0x1C;    // word: offset where the next key goes
inline constexpr std::uint16_t kb_buffer = 0x1E;      // 16 words: ASCII code, then scan code
inline constexpr std::uint16_t kb_buffer_end = 0x3E;  // first byte past the key buffer
inline constexpr std::uint16_t crt_mode = 0x49;       // byte: the current video mode
inline constexpr std::uint16_t cursor_posn = 0x50;    // 8 words (one a page): column, then row
inline constexpr std::uint16_t timer_low = 0x6C;  // dword: ticks since midnight (TIMER_LOW/HIGH)
inline constexpr std::uint16_t timer_ofl = 0x70;  // byte: 1 once the count passed midnight
inline constexpr std::uint16_t kb_flag_3 = 0x96;  // byte: extended keyboard state
// 16 bytes the BIOS leaves to the programs, to pass word to one another.
inline constexpr std::uint16_t intra_app_com = 0xF0;

inline constexpr std::uint8_t lc_e0 = 0x02;  // KB_FLAG_3 bit 1: the last code was the E0h prefix

inline constexpr std::uint32_t ticks_per_day = 0x1800B0;  // 1,573,040: TIMER_LOW wraps here

}  // namespace platform::bios_data
