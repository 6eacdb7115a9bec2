// The Gravis UltraSound's GF1 synthesizer at one base port: 32 voices over
// 1 MB of sample memory, computed on demand up to the current virtual time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/gf1/line_out.h"
#include "pc/gf1/voice.h"
#include "pc/sound.h"
#include "pc/time.h"

namespace pc {

class Gf1 {
  public:
    // The chip's output rate is this many frames per second divided by the
    // number of active voices.
    static constexpr std::int64_t voice_frames_per_second = 617'400;
    static constexpr int min_active_voices = 14;

    explicit Gf1(std::uint16_t base_port);

    std::uint16_t base_port() const { return base_; }
    // B+0..B+0Fh and B+100h..B+10Fh.
    bool decodes(std::uint16_t port) const {
        const auto d = static_cast<std::uint16_t>(port - base_);
        return d < 0x10 || (d >= 0x100 && d < 0x110);
    }

    // Every access first brings the output up to `now`, so that what it
    // changes or reads takes effect at its own time.
    std::uint8_t read_port(std::uint16_t port, Time now);
    std::uint16_t read_port16(std::uint16_t port, Time now);
    void write_port(std::uint16_t port, std::uint8_t value, Time now);
    void write_port16(std::uint16_t port, std::uint16_t value, Time now);

    // Computes every output frame due up to `now` and hands them to the sinks.
    // Frame k since the last rate change is due at the end of its period.
    void render_until(Time now);
    // What the line out gives (line_out.h): what a listener hears.
    void set_sound_sink(SoundSink* sink) { sink_ = sink; }
    // The DAC's own samples, before the line out's coupling.
    void set_dac_sink(SoundSink* sink) { dac_sink_ = sink; }

    int active_voices() const;

  private:
    std::uint16_t read_register();
    std::uint16_t register_value(std::uint8_t index);
    void write_register(std::uint16_t word);
    void write_voice_register(gf1::Voice& voice, std::uint8_t index, std::uint16_t word);
    void mix(std::size_t frames, int voices);

    std::uint16_t base_;
    std::vector<std::uint8_t> dram_;  // 1 MB of signed 8-bit samples
    std::array<gf1::Voice, 32> voices_{};

    std::uint8_t mix_control_ = 0;       // B+0 Mix Control
    std::uint8_t voice_select_ = 0;      // B+102h Voice Select
    std::uint8_t register_select_ = 0;   // B+103h Register Select
    std::uint8_t data_low_ = 0;          // B+104h: latched until B+105h is written
    std::uint8_t active_voices_ = 0xCD;  // 0Eh Active Voices: 14 at power-on
    std::uint8_t dma_control_ = 0;       // 41h DMA Control
    std::uint32_t dram_address_ = 0;     // 43h/44h DRAM I/O Address
    std::uint8_t timer_control_ = 0;     // 45h Timer Control
    std::uint8_t sampling_control_ = 0;  // 49h Sampling Control
    std::uint8_t reset_ = 0;             // 4Ch Reset: held in reset at power-on

    Time rate_origin_ = 0;  // when frame 0 at the current rate began
    std::int64_t frames_since_origin_ = 0;
    std::vector<std::int32_t> sums_;  // one block of left/right voice sums
    std::vector<std::int16_t> dac_;
    std::vector<std::int16_t> line_;
    gf1::LineOut line_out_;
    SoundSink* sink_ = nullptr;
    SoundSink* dac_sink_ = nullptr;
};

}  // namespace pc
