// The Gravis UltraSound's GF1 synthesizer at one base port: 32 voices over
// 1 MB of sample memory, computed on demand up to the current virtual time.
//
// Emulated: the port and register interface (platform/gf1_ports.h), card
// memory through the DRAM port, the active voice count and the output rate
// that follows from it, each voice's 8-bit sample playback with
// interpolation toward the next byte, loops (forward and bidirectional,
// either direction), the logarithmic volume and its ramps, the pan, the
// reset, DAC enable and line out switches, and the line out's AC coupling
// (line_out.h).
//
// Left out, since no program here uses them: interrupts (IRQ Source always
// reads "none pending" and the card never raises its line), DMA, the AdLib
// timers, 16-bit samples, the volume ramp's rollover, sampling (recording),
// MIDI, the joystick port and the line and microphone inputs; their registers
// read back what was written, or 0. Every write takes effect at once: the few
// microseconds the card needs after a voice write cost nothing here.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/gf1/line_out.h"
#include "pc/gf1/registers.h"
#include "pc/gf1/voice.h"
#include "pc/sound.h"
#include "pc/state_view.h"
#include "pc/time.h"

namespace pc {
namespace gf1 {

// What sets a card's output rate: the chip computes its active voices one
// after the other, one voice's frame per step of its clock, so a frame of
// all of them takes as many steps as there are voices; an Active Voices
// value below the fewest still runs the fewest.
struct Timing {
    std::int64_t voice_frames_per_second;
    int fewest_active_voices;
};

// The UltraSound: a voice's frame every 1.6197 us; 14 voices give 44.1 kHz.
inline constexpr Timing ultrasound_timing{617'400, 14};

}  // namespace gf1

class Gf1 {
  public:
    Gf1(std::uint16_t base_port, const gf1::Timing& timing);

    // B+0..B+0Fh and B+100h..B+10Fh.
    bool decodes(std::uint16_t port) const {
        const auto d = static_cast<std::uint16_t>(port - base_);
        const auto in_block = [d](std::uint16_t first) {
            return d >= first && d < first + gf1::chip::ports_per_block;
        };
        return in_block(gf1::chip::low_ports) || in_block(gf1::chip::high_ports);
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
    // What a front end may look at (state_view.h).
    CardState state() const;

  private:
    std::uint16_t read_register();
    void write_register(std::uint16_t word);
    gf1::Voice& selected_voice() { return voices_[voice_select_ & gf1::chip::voice_number_mask]; }
    std::uint8_t& dram_byte() {
        return dram_[registers_.dram_address & (gf1::chip::dram_bytes - 1)];
    }
    void mix(std::size_t frames, int voices);
    // When the next frame at the current rate is due: the end of its period.
    void schedule_next_frame();

    std::uint16_t base_;
    gf1::Timing timing_;
    std::vector<std::uint8_t> dram_;  // 1 MB of signed 8-bit samples, then the voices' tail
    std::array<gf1::Voice, gf1::chip::voice_count> voices_{};

    std::uint8_t mix_control_ = 0;      // B+0 Mix Control
    std::uint8_t voice_select_ = 0;     // B+102h Voice Select
    std::uint8_t register_select_ = 0;  // B+103h Register Select
    std::uint8_t data_low_ = 0;         // B+104h: latched until B+105h is written
    gf1::GlobalRegisters registers_;

    Time rate_origin_ = 0;  // when frame 0 at the current rate began
    std::int64_t frames_since_origin_ = 0;
    Time next_frame_due_ = 0;         // accesses before it have nothing to render
    std::vector<std::int32_t> sums_;  // one block of left/right voice sums
    std::vector<std::int16_t> dac_;
    std::vector<std::int16_t> line_;
    gf1::LineOut line_out_;
    SoundSink* sink_ = nullptr;
    SoundSink* dac_sink_ = nullptr;
};

}  // namespace pc
