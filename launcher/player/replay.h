// The replay engine: the INT 8 handler and the tick clock's arithmetic.
#pragma once

#include <cstdint>

// Installed by player_start; runs about 1000 times a second.
void timer_interrupt();
// The previous INT 8 handler gets every 55th interrupt: the timer's 65,536 /
// 1,193 is about 55, so the BIOS clock keeps its 18.2 ticks a second.
inline constexpr std::uint16_t interrupts_per_bios_tick = 55;
// Copies the song position record to 0040:00F0 (platform/song_position.h).
void publish_song_position();

// tick_increment for `hz` ticks a second: floor(hz * 2^32 / 1000).
inline constexpr std::uint32_t ticks_per_second_increment(std::uint32_t hz) {
    return static_cast<std::uint32_t>((std::uint64_t{hz} << 32) / 1000);
}
