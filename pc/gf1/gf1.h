// The Gravis UltraSound's GF1 synthesizer at one base port: 32 voices over
// 1 MB of sample memory, computed on demand up to the current virtual time.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/sound.h"
#include "pc/time.h"

namespace pc {

class Gf1 {
public:
    explicit Gf1(std::uint16_t base_port);

    std::uint16_t base_port() const { return base_; }
    // B+0..B+0Fh and B+100h..B+10Fh.
    bool decodes(std::uint16_t port) const {
        const auto d = static_cast<std::uint16_t>(port - base_);
        return d < 0x10 || (d >= 0x100 && d < 0x110);
    }

    std::uint8_t read_port(std::uint16_t port, Time now);
    std::uint16_t read_port16(std::uint16_t port, Time now);
    void write_port(std::uint16_t port, std::uint8_t value, Time now);
    void write_port16(std::uint16_t port, std::uint16_t value, Time now);

    // Computes every output frame due up to `now` and hands them to the sink.
    void render_until(Time now);
    void set_sound_sink(SoundSink* sink) { sink_ = sink; }

private:
    std::uint16_t base_;
    std::vector<std::uint8_t> dram_;  // 1 MB
    SoundSink* sink_ = nullptr;
};

}  // namespace pc
