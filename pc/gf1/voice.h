// One GF1 voice: its registers and how it plays them, frame by frame.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc::gf1 {

inline constexpr std::uint32_t dram_bytes = 1 << 20;

// Bits of register 00h Voice Control; 0Dh Volume Control uses the same
// layout for the volume ramp (bit 6 there means ramping down).
namespace control_bit {
inline constexpr std::uint8_t stopped = 0x01;  // set by the chip at the end
inline constexpr std::uint8_t stop = 0x02;
inline constexpr std::uint8_t loop = 0x08;
inline constexpr std::uint8_t bidirectional = 0x10;
inline constexpr std::uint8_t backward = 0x40;
}  // namespace control_bit

// Sample positions are byte addresses with a 9-bit fraction: address << 9.
inline constexpr int fraction_bits = 9;
inline constexpr std::uint32_t position_mask = (dram_bytes << fraction_bits) - 1;

struct Voice {
    std::uint8_t control = control_bit::stopped | control_bit::stop;  // 00h Voice Control
    std::uint16_t frequency = 0;                                      // 01h Frequency Control
    std::uint32_t loop_start = 0;  // 02h/03h Starting Location, as a position
    std::uint32_t loop_end = 0;    // 04h/05h End Location, as a position
    std::uint8_t ramp_rate = 0;    // 06h Volume Ramp Rate
    std::uint8_t ramp_start = 0;   // 07h Volume Ramp Start: top 8 bits of a level
    std::uint8_t ramp_end = 0;     // 08h Volume Ramp End: top 8 bits of a level
    std::uint16_t volume = 0;      // 09h Current Volume: the 12-bit level in bits 15-4
    std::uint32_t position = 0;    // 0Ah/0Bh Current Location
    std::uint8_t pan = 7;          // 0Ch Pan Position
    std::uint8_t ramp_control = control_bit::stopped | control_bit::stop;  // 0Dh Volume Control
    std::uint16_t frames_since_ramp_step = 0;

    bool playing() const { return (control & (control_bit::stopped | control_bit::stop)) == 0; }
    bool ramping() const {
        return (ramp_control & (control_bit::stopped | control_bit::stop)) == 0;
    }

    // Plays `frames` output frames: adds this voice's sound into the
    // interleaved left/right sums (when `audible`), moves the volume ramp
    // and the position. `dram` holds dram_bytes signed 8-bit samples.
    void play(const std::uint8_t* dram, std::int32_t* left_right, std::size_t frames, bool audible);

  private:
    void step_ramp();
    void step_position();
};

}  // namespace pc::gf1
