// The replay engine: the INT 8 handler and the tick clock's arithmetic.
#pragma once

#include <cstdint>

#include "platform/pit_8253.h"

// Installed by player_start; runs about 1000 times a second.
void timer_interrupt();
// The previous INT 8 handler gets every 55th interrupt: the timer's 65,536 /
// 1,193 is about 55, so the BIOS clock keeps its 18.2 ticks a second.
inline constexpr std::uint16_t interrupts_per_bios_tick = 55;
// Copies the song position record to 0040:00F0 (platform/song_position.h).
void publish_song_position();

// The timer's divisor: about 1000 interrupts a second.
inline constexpr std::uint16_t timer_divisor = 1193;

// tick_increment for `hz` ticks a second: floor(hz * 2^32 / 1000).
inline constexpr std::uint32_t ticks_per_second_increment(std::uint32_t hz) {
    return static_cast<std::uint32_t>((std::uint64_t{hz} << 32) / 1000);
}

// tick_increment for the tracker's tick of 2.5 s / tempo, counted against
// the timer's true rate (1,193,182 / 1193 interrupts a second): the
// accumulator gains 2^32 in 2.5 * 1,193,182 / (1193 * tempo) interrupts, so
// every tick comes on the first interrupt at or after its exact time.
inline constexpr std::uint32_t tracker_tick_increment(std::uint32_t tempo) {
    return static_cast<std::uint32_t>((std::uint64_t{tempo} << 32) * 2 * timer_divisor /
                                      (5 * std::uint64_t{platform::pit::input_hz}));
}
