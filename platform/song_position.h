// The song position record: 16 bytes that the module player keeps at
// 0040:00F0, the BIOS data area's intra-applications communication area,
// where DOS programs leave word for one another. The player rewrites it at
// every timer interrupt; whoever follows the song (modplay's trace and its
// progress line, the player's own end-of-song test) reads it there. Words
// and doublewords are little-endian, as the PC stores them.
#pragma once

#include <cstdint>

#include "platform/bios_data_area.h"

namespace platform {

inline constexpr std::uint16_t song_position_segment = bios_data::segment;
inline constexpr std::uint16_t song_position_offset = bios_data::intra_app_com;

struct SongPosition {
    std::uint32_t interrupts;  // timer interrupts since player_start
    std::uint16_t row_ticks;   // rows read since player_start, modulo 65,536
    // Times a pattern began at an earlier or the same position than the row
    // before it: the song has come round. Stays at FFFFh.
    std::uint16_t passes;
    // The tick clock's increment per interrupt, its high word: ticks per
    // 65,536 interrupts, of which there are about 1000 a second.
    std::uint16_t tempo;
    std::uint8_t position;     // order position of the row read last
    std::uint8_t pattern;      // its pattern
    std::uint8_t row;          // and its row, 0..63
    std::uint8_t speed;        // ticks per row
    std::uint8_t song_length;  // positions in the order table
    std::uint8_t tick;         // ticks since that row was read: 0 on its own tick
};
static_assert(sizeof(SongPosition) == 16, "the record fills the 16-byte area");

}  // namespace platform
