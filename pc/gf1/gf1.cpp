#include "pc/gf1/gf1.h"

#include <algorithm>

namespace pc {
namespace {

// Port offsets from the base.
constexpr std::uint16_t mix_control_port = 0x000;
constexpr std::uint16_t irq_status_port = 0x006;
constexpr std::uint16_t voice_select_port = 0x102;
constexpr std::uint16_t register_select_port = 0x103;
constexpr std::uint16_t data_low_port = 0x104;
constexpr std::uint16_t data_high_port = 0x105;
constexpr std::uint16_t dram_port = 0x107;

// Register indices; reads of voice registers use the index OR 80h.
constexpr std::uint8_t read_bit = 0x80;
constexpr std::uint8_t active_voices_register = 0x0E;
constexpr std::uint8_t irq_source_register = 0x0F;
constexpr std::uint8_t dma_control_register = 0x41;
constexpr std::uint8_t dram_address_low_register = 0x43;
constexpr std::uint8_t dram_address_high_register = 0x44;
constexpr std::uint8_t timer_control_register = 0x45;
constexpr std::uint8_t sampling_control_register = 0x49;
constexpr std::uint8_t reset_register = 0x4C;

constexpr std::uint8_t mix_line_out_off = 0x02;  // B+0 bit 1
constexpr std::uint8_t reset_run = 0x01;         // 4Ch bit 0
constexpr std::uint8_t reset_dac_enable = 0x02;  // 4Ch bit 1
constexpr std::uint8_t no_irq_pending = 0xC0;    // 8Fh: bits 7 and 6 are active low

constexpr std::size_t block_frames = 512;

// The registers whose data is a word; all others take the high data byte.
bool is_word_register(std::uint8_t index) {
    switch (index) {
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x09:
        case 0x0A:
        case 0x0B:
        case dram_address_low_register:
            return true;
        default:
            return false;
    }
}

// Address registers: the high word holds position bits 28-16 (address bits
// 19-7), the low word bits 15-0 (address bits 6-0 and the fraction).
std::uint32_t with_high_word(std::uint32_t position, std::uint16_t word) {
    return (position & 0xFFFF) | std::uint32_t{word & 0x1FFFu} << 16;
}
std::uint32_t with_low_word(std::uint32_t position, std::uint16_t word) {
    return (position & 0xFFFF0000) | word;
}
std::uint16_t high_word(std::uint32_t position) {
    return static_cast<std::uint16_t>(position >> 16);
}
std::uint16_t low_word(std::uint32_t position) {
    return static_cast<std::uint16_t>(position);
}

}  // namespace

Gf1::Gf1(std::uint16_t base_port)
    : base_(base_port),
      dram_(gf1::dram_bytes),
      sums_(2 * block_frames),
      dac_(2 * block_frames),
      line_(2 * block_frames) {}

int Gf1::active_voices() const {
    return std::max((active_voices_ & 0x1F) + 1, min_active_voices);
}

std::uint8_t Gf1::read_port(std::uint16_t port, Time now) {
    render_until(now);
    switch (static_cast<std::uint16_t>(port - base_)) {
        case irq_status_port:
            return 0;  // this card raises no interrupts
        case voice_select_port:
            return voice_select_;
        case register_select_port:
            return register_select_;
        case data_low_port:
            return static_cast<std::uint8_t>(read_register());
        case data_high_port:
            return static_cast<std::uint8_t>(read_register() >> 8);
        case dram_port:
            return dram_[dram_address_ & (gf1::dram_bytes - 1)];
        default:
            return 0xFF;  // write-only or unused: the bus floats
    }
}

std::uint16_t Gf1::read_port16(std::uint16_t port, Time now) {
    if (static_cast<std::uint16_t>(port - base_) == data_low_port) {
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
        case mix_control_port:
            mix_control_ = value;
            return;
        case voice_select_port:
            voice_select_ = value;
            return;
        case register_select_port:
            register_select_ = value;
            return;
        case data_low_port:
            data_low_ = value;
            return;
        case data_high_port:
            write_register(static_cast<std::uint16_t>(data_low_ | value << 8));
            return;
        case dram_port:
            dram_[dram_address_ & (gf1::dram_bytes - 1)] = value;
            return;
        default:
            return;
    }
}

void Gf1::write_port16(std::uint16_t port, std::uint16_t value, Time now) {
    if (static_cast<std::uint16_t>(port - base_) == data_low_port) {
        render_until(now);
        write_register(value);
        return;
    }
    write_port(port, static_cast<std::uint8_t>(value), now);
    write_port(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8), now);
}

// The register at the selected index, as the data ports see it: a word
// register whole, a byte register in the high byte.
std::uint16_t Gf1::read_register() {
    const std::uint8_t index = register_select_;
    const std::uint16_t value = register_value(index);
    return is_word_register(index & ~read_bit) ? value : static_cast<std::uint16_t>(value << 8);
}

std::uint16_t Gf1::register_value(std::uint8_t index) {
    if (index >= read_bit && index < (read_bit | 0x10)) {
        const gf1::Voice& voice = voices_[voice_select_ & 0x1F];
        switch (index & ~read_bit) {
            case 0x00:
                return voice.control;
            case 0x01:
                return voice.frequency;
            case 0x02:
                return high_word(voice.loop_start);
            case 0x03:
                return low_word(voice.loop_start);
            case 0x04:
                return high_word(voice.loop_end);
            case 0x05:
                return low_word(voice.loop_end);
            case 0x06:
                return voice.ramp_rate;
            case 0x07:
                return voice.ramp_start;
            case 0x08:
                return voice.ramp_end;
            case 0x09:
                return static_cast<std::uint16_t>(voice.volume << 4);
            case 0x0A:
                return high_word(voice.position);
            case 0x0B:
                return low_word(voice.position);
            case 0x0C:
                return voice.pan;
            case 0x0D:
                return voice.ramp_control;
            case active_voices_register:
                return active_voices_;
            case irq_source_register:
                return no_irq_pending;
        }
    }
    switch (index) {
        case dma_control_register: {
            const std::uint8_t value = dma_control_;  // reading clears it
            dma_control_ = 0;
            return value;
        }
        case dram_address_low_register:
            return static_cast<std::uint16_t>(dram_address_);
        case dram_address_high_register:
            return static_cast<std::uint8_t>(dram_address_ >> 16);
        case timer_control_register:
            return timer_control_;
        case sampling_control_register: {
            const std::uint8_t value = sampling_control_;  // reading clears it
            sampling_control_ = 0;
            return value;
        }
        case reset_register:
            return reset_;
        default:
            return 0;
    }
}

void Gf1::write_register(std::uint16_t word) {
    const std::uint8_t index = register_select_;
    const auto byte = static_cast<std::uint8_t>(word >> 8);
    if (index < active_voices_register) {
        write_voice_register(voices_[voice_select_ & 0x1F], index, word);
        return;
    }
    switch (index) {
        case active_voices_register: {
            const int voices_before = active_voices();
            active_voices_ = byte;
            if (active_voices() != voices_before) {
                // Frames at the new rate count from the end of the last frame.
                rate_origin_ +=
                    periods_to_ps(frames_since_origin_, voice_frames_per_second, voices_before);
                frames_since_origin_ = 0;
            }
            return;
        }
        case dma_control_register:
            dma_control_ = byte;
            return;
        case dram_address_low_register:
            dram_address_ = (dram_address_ & 0xFF0000) | word;
            return;
        case dram_address_high_register:
            dram_address_ = (dram_address_ & 0xFFFF) | std::uint32_t{byte} << 16;
            return;
        case timer_control_register:
            timer_control_ = byte;
            return;
        case sampling_control_register:
            sampling_control_ = byte;
            return;
        case reset_register:
            reset_ = byte;
            return;
        default:
            return;
    }
}

void Gf1::write_voice_register(gf1::Voice& voice, std::uint8_t index, std::uint16_t word) {
    const auto byte = static_cast<std::uint8_t>(word >> 8);
    switch (index) {
        case 0x00:  // Voice Control
            voice.control = byte & 0x7F;
            return;
        case 0x01:  // Frequency Control
            voice.frequency = word;
            return;
        case 0x02:  // Starting Location high
            voice.loop_start = with_high_word(voice.loop_start, word);
            return;
        case 0x03:  // Starting Location low
            voice.loop_start = with_low_word(voice.loop_start, word);
            return;
        case 0x04:  // End Location high
            voice.loop_end = with_high_word(voice.loop_end, word);
            return;
        case 0x05:  // End Location low
            voice.loop_end = with_low_word(voice.loop_end, word);
            return;
        case 0x06:  // Volume Ramp Rate
            voice.ramp_rate = byte;
            return;
        case 0x07:  // Volume Ramp Start
            voice.ramp_start = byte;
            return;
        case 0x08:  // Volume Ramp End
            voice.ramp_end = byte;
            return;
        case 0x09:  // Current Volume
            voice.volume = static_cast<std::uint16_t>(word >> 4);
            return;
        case 0x0A:  // Current Location high
            voice.position = with_high_word(voice.position, word);
            return;
        case 0x0B:  // Current Location low
            voice.position = with_low_word(voice.position, word);
            return;
        case 0x0C:  // Pan Position
            voice.pan = byte & 0x0F;
            return;
        case 0x0D:  // Volume Control
            voice.ramp_control = byte & 0x7F;
            voice.frames_since_ramp_step = 0;
            return;
        default:
            return;
    }
}

void Gf1::render_until(Time now) {
    if (now <= rate_origin_) return;
    const int voices = active_voices();
    const std::int64_t due = ps_to_periods(now - rate_origin_, voice_frames_per_second, voices);
    while (frames_since_origin_ < due) {
        const auto frames = static_cast<std::size_t>(
            std::min<std::int64_t>(due - frames_since_origin_, block_frames));
        mix(frames, voices);
        frames_since_origin_ += static_cast<std::int64_t>(frames);
    }
}

// The card is heard only while it runs with its DAC enabled and the line out
// on; voices keep playing silently while the DAC or the line out is off.
void Gf1::mix(std::size_t frames, int voices) {
    std::fill_n(sums_.begin(), 2 * frames, 0);
    if (reset_ & reset_run) {
        const bool audible = (reset_ & reset_dac_enable) && !(mix_control_ & mix_line_out_off);
        for (int v = 0; v < voices; ++v)
            voices_[v].play(dram_.data(), sums_.data(), frames, audible);
    }
    for (std::size_t i = 0; i < 2 * frames; ++i)
        dac_[i] = static_cast<std::int16_t>(std::clamp(sums_[i], -32768, 32767));
    if (dac_sink_) dac_sink_->samples(dac_.data(), frames, voice_frames_per_second, voices);
    line_out_.couple(dac_.data(), line_.data(), frames, voice_frames_per_second, voices);
    if (sink_) sink_->samples(line_.data(), frames, voice_frames_per_second, voices);
}

}  // namespace pc
