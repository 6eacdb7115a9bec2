/*
 * Renders the card's sound lazily: time passes for it only when a port access or a caller brings
 * render_until up to a given moment. Each port access does this first, so a register change
 * touches only the frames after it. Frames are counted from rate_origin_ at a length set by the
 * active voice count, and mix turns each block of them into voice sums, DAC samples and line
 * levels in buffers reused from block to block. A write that changes the voice count moves the
 * origin, so the count and the next due time start afresh.
 */
#include "pc/gf1/gf1.h"

#include <algorithm>

namespace pc {
namespace {

namespace chip = gf1::chip;
namespace port = chip::port;

// The most frames one mix call may take: the three buffers hold this many left/right pairs, and
// render_until splits longer stretches.
constexpr std::size_t block_frames = 512;

}  // namespace

Gf1::Gf1(std::uint16_t base_port, const gf1::Timing& timing)
    : base_(base_port),
      timing_(timing),
      dram_(chip::dram_bytes),
      sums_(2 * block_frames),
      dac_(2 * block_frames),
      line_(2 * block_frames) {
    schedule_next_frame();
}

int Gf1::active_voices() const {
    // The register holds the count less one: 13 gives 14 voices, while 5 gives 6, which UltraSound
    // timing raises to 14.
    return std::max((registers_.active_voices & chip::voice_number_mask) + 1,
                    timing_.fewest_active_voices);
}

// Renders nothing, so the positions and volumes are those of the last rendered frame.
CardState Gf1::state() const {
    CardState state;
    state.active_voices = active_voices();
    state.rate_numerator = timing_.voice_frames_per_second;
    // The rate stays a fraction because it need not be whole: 617400 / 14 is 44100, but 617400 /
    // 32 is 19293.75.
    state.rate_denominator = state.active_voices;
    for (int v = 0; v < state.active_voices; ++v) {
        const gf1::Voice& voice = voices_[v];
        state.voices.push_back({voice.position, voice.loop_start, voice.loop_end, voice.increment(),
                                voice.control, voice.volume, voice.pan, voice.ramp_rate,
                                voice.frames_per_ramp_step(), voice.ramp_start, voice.ramp_end,
                                voice.ramp_control});
    }
    return state;
}

std::uint8_t Gf1::read_port(std::uint16_t port, Time now) {
    render_until(now);
    switch (static_cast<std::uint16_t>(port - base_)) {
        case port::irq_status:
            return 0;  // this card raises no interrupts
        case port::voice_select:
            return voice_select_;
        case port::register_select:
            return register_select_;
        case port::data_low:
            return static_cast<std::uint8_t>(read_register());
        case port::data_high:
            return static_cast<std::uint8_t>(read_register() >> 8);
        case port::dram_io:
            return dram_byte();
        default:
            return 0xFF;  // write-only or unused: the bus floats
    }
}

std::uint16_t Gf1::read_port16(std::uint16_t port, Time now) {
    if (static_cast<std::uint16_t>(port - base_) == port::data_low) {
        render_until(now);
        return read_register();
    }
    const std::uint8_t low = read_port(port, now);
    return static_cast<std::uint16_t>(low | read_port(static_cast<std::uint16_t>(port + 1), now)
                                                << 8);
}

void Gf1::write_port(std::uint16_t port, std::uint8_t value, Time now) {
    render_until(now);
    switch (static_cast<std::uint16_t>(port - base_)) {
        case port::mix_control:
            mix_control_ = value;
            return;
        case port::voice_select:
            voice_select_ = value;
            return;
        case port::register_select:
            register_select_ = value;
            return;
        case port::data_low:
            data_low_ = value;
            return;
        case port::data_high:
            // The high byte commits the write, so the low byte must come first. The latch keeps
            // its value, and later high bytes are paired with it again.
            write_register(static_cast<std::uint16_t>(data_low_ | value << 8));
            return;
        case port::dram_io:
            dram_byte() = value;
            return;
        default:
            return;
    }
}

void Gf1::write_port16(std::uint16_t port, std::uint16_t value, Time now) {
    if (static_cast<std::uint16_t>(port - base_) == port::data_low) {
        render_until(now);
        // The whole word arrives at once, so the latch in data_low_ is neither used nor changed.
        write_register(value);
        return;
    }
    // Low port first: a word written at B+103h selects the register with its low byte, then
    // latches its high byte as data.
    write_port(port, static_cast<std::uint8_t>(value), now);
    write_port(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8), now);
}

// The selected register as the data ports see it: a word register whole, a
// byte register in the high byte; no register there reads 0.
std::uint16_t Gf1::read_register() {
    const gf1::Register* r = gf1::register_read_at(register_select_);
    if (r == nullptr) return 0;
    const std::uint16_t value = r->read(registers_, selected_voice());
    return r->width == gf1::Width::word ? value : static_cast<std::uint16_t>(value << 8);
}

// Callers must have rendered up to the present before this, since frames still owed would
// otherwise be computed with the new value and counted at the new rate.
void Gf1::write_register(std::uint16_t word) {
    const gf1::Register* r = gf1::register_written_at(register_select_);
    if (r == nullptr) return;
    const int voices_before = active_voices();
    r->write(registers_, selected_voice(),
             r->width == gf1::Width::word ? word : static_cast<std::uint16_t>(word >> 8));
    // Compares the effective counts, so a change that stays below the fewest voices leaves the
    // frame timing alone.
    if (active_voices() != voices_before) {
        // Frames at the new rate count from the end of the last frame.
        rate_origin_ +=
            periods_to_ps(frames_since_origin_, timing_.voice_frames_per_second, voices_before);
        frames_since_origin_ = 0;
        schedule_next_frame();
    }
}

void Gf1::render_until(Time now) {
    if (now < next_frame_due_) return;
    const int voices = active_voices();
    const std::int64_t due =
        ps_to_periods(now - rate_origin_, timing_.voice_frames_per_second, voices);
    // With 1200 frames due, the blocks are 512, 512 and 176.
    while (frames_since_origin_ < due) {
        const auto frames = static_cast<std::size_t>(
            std::min<std::int64_t>(due - frames_since_origin_, block_frames));
        mix(frames, voices);
        frames_since_origin_ += static_cast<std::int64_t>(frames);
    }
    schedule_next_frame();
}

// The first time at which render_until's count reaches one frame more: the
// period's end rounded up to the picosecond. A period is `whole` plus
// `rest` / rate picoseconds, which keeps the products within 64 bits.
void Gf1::schedule_next_frame() {
    // For 14 voices at 617400, `whole` is 22675736 and `rest` 593600, so the first frame is due at
    // 22675737 ps. Multiplying n by the undivided period would overflow after about 15 seconds at
    // one rate.
    const std::int64_t clock = timing_.voice_frames_per_second;
    const std::int64_t period = active_voices() * picoseconds_per_second;
    const std::int64_t whole = period / clock;
    const std::int64_t rest = period % clock;
    const std::int64_t n = frames_since_origin_ + 1;
    next_frame_due_ = rate_origin_ + n * whole + (n * rest + clock - 1) / clock;
}

// The card is heard only while it runs with its DAC enabled and the line out
// on; voices keep playing silently while the DAC or the line out is off, and
// while no sink wants samples, when none are computed.
void Gf1::mix(std::size_t frames, int voices) {
    const bool wanted =
        (sink_ && sink_->wants_samples()) || (dac_sink_ && dac_sink_->wants_samples());
    // If the run bit is clear, no voice plays and these zeros go on to the sinks as silence.
    if (wanted) std::fill_n(sums_.begin(), 2 * frames, 0);
    if (registers_.reset & chip::reset_bit::run) {
        const bool audible = wanted && (registers_.reset & chip::reset_bit::dac_enable) &&
                             !(mix_control_ & chip::mix_bit::line_out_off);
        for (int v = 0; v < voices; ++v)
            voices_[v].play(dram_.data(), sums_.data(), frames, audible);
    }
    // Tested only after the voices have played, so that their positions and ramps are right when a
    // sink wants samples again.
    if (!wanted) {
        line_out_.rest();
        return;
    }
    for (std::size_t i = 0; i < 2 * frames; ++i)
        dac_[i] = static_cast<std::int16_t>(std::clamp(sums_[i], -32768, 32767));
    // One willing sink is enough for both to be handed the block. The coupling also runs for the
    // DAC sink alone, as its state carries over from block to block.
    if (dac_sink_) dac_sink_->samples(dac_.data(), frames, timing_.voice_frames_per_second, voices);
    line_out_.couple(dac_.data(), line_.data(), frames, timing_.voice_frames_per_second, voices);
    if (sink_) sink_->samples(line_.data(), frames, timing_.voice_frames_per_second, voices);
}

}  // namespace pc
