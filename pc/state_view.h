// What a front end may look at inside the PC without changing it: the VGA's
// and the card's state as plain values, read at any moment (within a frame
// sink's call, the moment of that retrace). Nothing here is a device: the
// values are copies, named as the PC's face names them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pc {

struct VgaState {
    // How the adapter draws: a text mode, or 256 colours with the planes
    // chained (Chain 4) or not.
    enum class Memory { text, chain_4, unchained };
    Memory memory = Memory::text;
    int width = 0;   // the picture's pixels per scan line, as its frame has them
    int height = 0;  // and its displayed scan lines
    // CRTC 0Ch/0Dh as latched for the picture on the screen, and as they
    // stand now (the next refresh latches that one).
    std::uint16_t start_address = 0;
    std::uint16_t next_start_address = 0;
    std::uint8_t offset = 0;                  // CRTC 13h Offset: row width in words
    int line_compare = 0;                     // 10 bits; 3FFh: no split
    std::uint8_t map_mask = 0;                // Sequencer 02h Map Mask
    std::array<std::uint8_t, 768> dac{};      // 256 x red, green, blue, 6 bits as written
    std::array<std::uint8_t, 768> palette{};  // the same as the picture shows them, 0..255
};

struct VoiceState {
    // Positions are byte addresses in card memory over 512ths of a byte.
    std::uint32_t position = 0;
    std::uint32_t loop_start = 0;
    std::uint32_t loop_end = 0;
    std::uint32_t step = 0;             // the position's move per output frame (01h bits 15-1)
    std::uint8_t voice_control = 0;     // 00h Voice Control (platform/gf1_ports.h voice_bit)
    std::uint16_t volume = 0;           // the 12-bit level of 09h Current Volume
    std::uint8_t pan = 0;               // 0Ch Pan Position, 0..15
    std::uint8_t ramp_rate = 0;         // 06h Volume Ramp Rate
    unsigned frames_per_ramp_step = 1;  // as the rate's bits 7-6 say
    std::uint8_t ramp_start = 0;        // 07h, the top 8 bits of a level
    std::uint8_t ramp_end = 0;          // 08h
    std::uint8_t volume_control = 0;    // 0Dh Volume Control (volume_bit)
};

struct CardState {
    int active_voices = 0;
    // Output frames a second: rate_numerator / rate_denominator, as the
    // sound sink gets them.
    std::int64_t rate_numerator = 0;
    std::int64_t rate_denominator = 1;
    std::vector<VoiceState> voices;  // the active ones, voice 0 first
};

}  // namespace pc
