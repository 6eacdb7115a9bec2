// The GF1's register file as the data ports reach it: one table row per
// register, with its width and the field behind it, which reads, writes and
// the data ports' layout all follow.
#pragma once

#include <cstdint>

#include "pc/gf1/voice.h"

namespace pc::gf1 {

// The registers that are not a voice's.
struct GlobalRegisters {
    std::uint8_t active_voices = 0xCD;  // 0Eh Active Voices: 14 at power-on
    std::uint8_t dma_control = 0;       // 41h DMA Control
    std::uint32_t dram_address = 0;     // 43h/44h DRAM I/O Address
    std::uint8_t timer_control = 0;     // 45h Timer Control
    std::uint8_t sampling_control = 0;  // 49h Sampling Control
    std::uint8_t reset = 0;             // 4Ch Reset: held in reset at power-on
};

// byte: the value travels in the high data byte; word: in both.
enum class Width { byte, word };

struct Register {
    std::uint8_t number;
    Width width;
    // The register's value, a byte register's in the low byte. Some
    // registers clear as they are read.
    std::uint16_t (*read)(GlobalRegisters&, Voice& selected);
    void (*write)(GlobalRegisters&, Voice& selected, std::uint16_t value);  // null: read only
};

// The register that a Register Select value reaches, or null.
const Register* register_read_at(std::uint8_t select);
const Register* register_written_at(std::uint8_t select);

}  // namespace pc::gf1
