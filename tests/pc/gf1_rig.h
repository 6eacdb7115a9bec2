// A virtual PC with a GF1, driven through the bus as a program drives it,
// and sinks that keep every frame the card hands over: the DAC's, and the
// line out's after its coupling.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/pc.h"
#include "platform/gf1_ports.h"
#include "tests/support/support.h"

namespace test_gf1 {

// Gives the GF1 tests a whole virtual PC and a record of what its card plays. Register helpers in
// Gf1Rig turn into port accesses on the PC's bus, and each access goes to the chosen base port
// plus an offset. run_frames and run_for move the PC's clock and make the card render up to it;
// the card then hands its frames to two CollectingSink objects, which append them for tests to
// look up by frame number. A test normally calls start_card, poke and play in that order before
// letting time run.
class CollectingSink : public pc::SoundSink {
  public:
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t numerator,
                 std::int64_t denominator) override {
        // One frame is a left and a right value side by side, so 2 * frames values are copied. The
        // rate is simply overwritten, so after a change the sink reports the latest one.
        left_right_.insert(left_right_.end(), left_right, left_right + 2 * frames);
        numerator_ = numerator;
        denominator_ = denominator;
    }
    std::size_t frames() const { return left_right_.size() / 2; }
    // The index is not checked; it must be below frames().
    std::int16_t left(std::size_t frame) const { return left_right_[2 * frame]; }
    std::int16_t right(std::size_t frame) const { return left_right_[2 * frame + 1]; }
    double rate_hz() const {
        return static_cast<double>(numerator_) / static_cast<double>(denominator_);
    }
    std::int64_t numerator() const { return numerator_; }
    std::int64_t denominator() const { return denominator_; }
    bool silent_from(std::size_t frame) const {
        // Looks at both channels. It also returns true when no frames follow the given one, so a
        // test must let time run before asking.
        for (std::size_t i = 2 * frame; i < left_right_.size(); ++i)
            if (left_right_[i] != 0) return false;
        return true;
    }

  private:
    std::vector<std::int16_t> left_right_;
    std::int64_t numerator_ = 0;
    // Starts at 1 so that rate_hz gives 0 before the first frames instead of dividing by zero.
    std::int64_t denominator_ = 1;
};

namespace chip = platform::gf1;
namespace port = chip::port;
namespace reg = chip::reg;

// The top level, FFFh, in the upper 12 bits of the volume register.
inline constexpr std::uint16_t full_volume = 0xFFF0;

class Gf1Rig {
  public:
    // `card_port` is where the card sits; `port` is where the program talks.
    explicit Gf1Rig(std::optional<std::uint16_t> card_port = 0x220, std::uint16_t port = 0x220)
        : pc_(pc::PcOptions{folder_.path(), card_port}), bus_(pc_.bus()), base_(port) {
        if (pc_.gf1() != nullptr) {
            // The card is given the addresses of members, so the rig has to stay where it was
            // built.
            pc_.gf1()->set_dac_sink(&sink_);
            pc_.gf1()->set_sound_sink(&line_);
        }
    }

    pc::Pc& pc() { return pc_; }
    CollectingSink& sink() { return sink_; }  // the DAC
    CollectingSink& line() { return line_; }  // the line out

    void out8(std::uint16_t offset, std::uint8_t value) { bus_->out8(bus_->pc, at(offset), value); }
    void out16(std::uint16_t offset, std::uint16_t value) {
        bus_->out16(bus_->pc, at(offset), value);
    }
    std::uint8_t in8(std::uint16_t offset) { return bus_->in8(bus_->pc, at(offset)); }
    std::uint16_t in16(std::uint16_t offset) { return bus_->in16(bus_->pc, at(offset)); }

    void select(std::uint8_t voice) { out8(port::voice_select, voice); }
    void write8(std::uint8_t index, std::uint8_t value) {
        // A register access takes two steps, first its number and then the data. Byte registers
        // use the high data port; word registers use a 16-bit access at the low one.
        out8(port::register_select, index);
        out8(port::data_high, value);
    }
    void write16(std::uint8_t index, std::uint16_t value) {
        out8(port::register_select, index);
        out16(port::data_low, value);
    }
    std::uint8_t read8(std::uint8_t index) {
        // The number is used as given: for a voice register the caller adds reg::read.
        out8(port::register_select, index);
        return in8(port::data_high);
    }
    std::uint16_t read16(std::uint8_t index) {
        out8(port::register_select, index);
        return in16(port::data_low);
    }
    // An address pair (high register first) as the card holds a position:
    // byte address << 9 plus a 9-bit fraction.
    void write_position(std::uint8_t high_index, std::uint32_t position) {
        write16(high_index, static_cast<std::uint16_t>(position >> 16));
        // The low half's register comes directly after the high half's.
        write16(static_cast<std::uint8_t>(high_index + 1), static_cast<std::uint16_t>(position));
    }
    std::uint32_t read_position() {
        const std::uint32_t high = read16(reg::read | reg::current_location_high);
        // The mask keeps just the address bits of the high word before the halves are joined.
        return (high & chip::location_high_mask) << 16 |
               read16(reg::read | reg::current_location_low);
    }

    void poke(std::uint32_t address, const std::vector<std::int8_t>& bytes) {
        for (std::int8_t byte : bytes) {
            // The memory port does not advance by itself, so the full address is written again for
            // each byte.
            write16(reg::dram_io_address_low, static_cast<std::uint16_t>(address));
            write8(reg::dram_io_address_high, static_cast<std::uint8_t>(address >> 16));
            out8(port::dram_io, static_cast<std::uint8_t>(byte));
            ++address;
        }
    }

    // Reset, run with output on, `voices` active, line out on.
    void start_card(int voices = 20) {
        write8(reg::reset, 0x00);
        write8(reg::reset, chip::reset_bit::run);
        // The register takes the count minus one, so 14 voices are written as 13 with the fixed
        // bits added.
        write8(reg::active_voices,
               static_cast<std::uint8_t>(chip::active_voices_fixed | (voices - 1)));
        write8(reg::reset,
               chip::reset_bit::run | chip::reset_bit::dac_enable | chip::reset_bit::irq_enable);
        out8(port::mix_control, chip::mix_bit::line_in_off);
    }

    struct Play {
        std::uint32_t start = 0;  // byte addresses
        std::uint32_t loop_start = 0;
        std::uint32_t end = 0;
        // 1024 moves one byte a frame, 2048 two.
        std::uint16_t frequency = 1024;
        std::uint8_t control = 0x00;
        std::uint16_t volume = full_volume;
        // 0 is fully left and 15 fully right.
        std::uint8_t pan = 0;
    };
    // Programs a voice and starts it; returns the first frame it plays in.
    std::size_t play(std::uint8_t voice, const Play& p) {
        select(voice);
        // Voice and ramp are halted first, so neither can move the position or the volume while
        // they are being set. The control value is written last and starts the voice.
        write8(reg::voice_control, chip::voice_bit::halt);
        write8(reg::volume_control, chip::volume_bit::halt);
        write16(reg::frequency_control, p.frequency);
        write_position(reg::starting_location_high, p.loop_start << chip::location_fraction_bits);
        write_position(reg::end_location_high, p.end << chip::location_fraction_bits);
        write_position(reg::current_location_high, p.start << chip::location_fraction_bits);
        write16(reg::current_volume, p.volume);
        write8(reg::pan_position, p.pan);
        write8(reg::voice_control, p.control);
        return sink_.frames();
    }

    // Lets time run until the card has handed over `frames` more frames.
    void run_frames(std::size_t frames) {
        const std::size_t goal = sink_.frames() + frames;
        while (sink_.frames() < goal) {
            // Time moves one bus cycle at a time so that the loop stops close to the wanted frame.
            // It needs a card, and would not end if the card handed over no frames.
            pc_.advance_to(pc_.now() + pc::bus_cycle_ps);
            pc_.gf1()->render_until(pc_.now());
        }
    }
    void run_for(pc::Time duration) {
        pc_.advance_to(pc_.now() + duration);
        // Unlike run_frames, this also works on a rig without a card.
        if (pc_.gf1() != nullptr) pc_.gf1()->render_until(pc_.now());
    }

  private:
    std::uint16_t at(std::uint16_t offset) const {
        return static_cast<std::uint16_t>(base_ + offset);
    }

    // Members are built in this order: the folder must exist before the PC that is given its path,
    // and the PC before its bus is fetched.
    test_support::TempFolder folder_;
    pc::Pc pc_;
    const krv_bus* bus_;
    std::uint16_t base_;
    CollectingSink sink_;
    CollectingSink line_;
};

}  // namespace test_gf1
