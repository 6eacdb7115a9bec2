// One GF1 voice: its registers and how it plays them, frame by frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gf1_ports.h"

namespace pc::gf1 {

namespace chip = platform::gf1;

// Sample positions are byte addresses over a 9-bit fraction, as the location
// registers hold them.
inline constexpr std::uint32_t position_mask =
    (chip::dram_bytes << chip::location_fraction_bits) - 1;

struct Voice {
    std::uint8_t control = chip::voice_bit::halt;  // 00h Voice Control
    std::uint16_t frequency = 0;                   // 01h Frequency Control
    std::uint32_t loop_start = 0;                  // 02h/03h Starting Location, as a position
    std::uint32_t loop_end = 0;                    // 04h/05h End Location, as a position
    std::uint8_t ramp_rate = 0;                    // 06h Volume Ramp Rate
    std::uint8_t ramp_start = 0;                   // 07h Volume Ramp Start: top 8 bits of a level
    std::uint8_t ramp_end = 0;                     // 08h Volume Ramp End: top 8 bits of a level
    std::uint16_t volume = 0;    // 09h Current Volume: the 12-bit level in bits 15-4
    std::uint32_t position = 0;  // 0Ah/0Bh Current Location
    std::uint8_t pan = 7;        // 0Ch Pan Position
    std::uint8_t ramp_control = chip::volume_bit::halt;  // 0Dh Volume Control
    std::uint16_t frames_since_ramp_step = 0;

    bool playing() const { return (control & chip::voice_bit::halt) == 0; }
    bool ramping() const { return (ramp_control & chip::volume_bit::halt) == 0; }
    // Register 01h bits 15-1: the position's step per frame, in 1/512 bytes.
    std::uint32_t increment() const { return frequency >> 1; }
    // Register 06h bits 7-6: the ramp steps every 1, 8, 64 or 512 frames.
    unsigned frames_per_ramp_step() const {
        return 1u << (3 * (ramp_rate >> chip::ramp_rate_shift));
    }

    // Plays `frames` output frames: adds this voice's sound into the
    // interleaved left/right sums (when `audible`), moves the volume ramp
    // and the position. `dram` holds chip::dram_bytes signed 8-bit samples.
    void play(const std::uint8_t* dram, std::int32_t* left_right, std::size_t frames, bool audible);

  private:
    std::size_t plain_frames(std::size_t frames) const;
    void add_run(const std::uint8_t* dram, std::int32_t* left_right, std::size_t frames,
                 std::int32_t left, std::int32_t right) const;
    void step_ramp();
    void step_position();
};

}  // namespace pc::gf1
