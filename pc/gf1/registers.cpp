/*
 * Finds the table row that a Register Select value reaches; the row's functions then move a value
 * between its 16-bit form and the field behind the register. Reads and writes decode the select
 * value differently, so each has its own lookup. The caller passes in the global registers and the
 * selected voice, and no state is kept here. Some reads change state, so calling one twice is not
 * harmless.
 */
#include "pc/gf1/registers.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pc::gf1 {
namespace {

namespace reg = chip::reg;
using G = GlobalRegisters;
using V = Voice;
using Value = std::uint16_t;

// Location pairs: the high word holds position bits 28-16 (address bits
// 19-7), the low word bits 15-0 (address bits 6-0 and the fraction).
std::uint32_t with_high(std::uint32_t position, Value word) {
    // Replaces the high word and keeps the low one, so the halves can be written in either order.
    // Word 2 on position 0x00051234 gives 0x00021234; bits of the word outside the mask are
    // dropped.
    return (position & 0xFFFF) | (std::uint32_t{word} & chip::location_high_mask) << 16;
}
std::uint32_t with_low(std::uint32_t position, Value word) {
    return (position & 0xFFFF0000) | word;
}
Value high(std::uint32_t position) {
    return static_cast<Value>(position >> 16);
}
Value low(std::uint32_t position) {
    return static_cast<Value>(position);
}
std::uint8_t byte(Value value) {
    return static_cast<std::uint8_t>(value);
}
// DMA Control and Sampling Control clear as they are read.
Value take(std::uint8_t& field) {
    // Returns the old value and leaves zero, so a second read in a row gives 0.
    return std::exchange(field, std::uint8_t{0});
}

// Bit 7 of the control registers is the chip's own IRQ flag.
constexpr auto writable_voice_control = static_cast<std::uint8_t>(~chip::voice_bit::irq_pending);
// Writes go through this mask, so a program that writes bit 7 reads it back as 0.
constexpr auto writable_volume_control = static_cast<std::uint8_t>(~chip::volume_bit::irq_pending);
// These bits are active low: both set means that neither source is pending.
constexpr std::uint8_t no_irq_pending =
    chip::irq_source_bit::no_wavetable_irq | chip::irq_source_bit::no_volume_irq;

constexpr auto b = Width::byte;
constexpr auto w = Width::word;

// Rows may stand in any order, since the search goes by number, but a number must appear only
// once: the first match wins.
constexpr Register registers[] = {
    {reg::voice_control, b, [](G&, V& v) -> Value { return v.control; },
     [](G&, V& v, Value x) { v.control = byte(x) & writable_voice_control; }},
    {reg::frequency_control, w, [](G&, V& v) -> Value { return v.frequency; },
     [](G&, V& v, Value x) { v.frequency = x; }},
    {reg::starting_location_high, w, [](G&, V& v) { return high(v.loop_start); },
     [](G&, V& v, Value x) { v.loop_start = with_high(v.loop_start, x); }},
    {reg::starting_location_low, w, [](G&, V& v) { return low(v.loop_start); },
     [](G&, V& v, Value x) { v.loop_start = with_low(v.loop_start, x); }},
    {reg::end_location_high, w, [](G&, V& v) { return high(v.loop_end); },
     [](G&, V& v, Value x) { v.loop_end = with_high(v.loop_end, x); }},
    {reg::end_location_low, w, [](G&, V& v) { return low(v.loop_end); },
     [](G&, V& v, Value x) { v.loop_end = with_low(v.loop_end, x); }},
    {reg::volume_ramp_rate, b, [](G&, V& v) -> Value { return v.ramp_rate; },
     [](G&, V& v, Value x) { v.ramp_rate = byte(x); }},
    {reg::volume_ramp_start, b, [](G&, V& v) -> Value { return v.ramp_start; },
     [](G&, V& v, Value x) { v.ramp_start = byte(x); }},
    {reg::volume_ramp_end, b, [](G&, V& v) -> Value { return v.ramp_end; },
     [](G&, V& v, Value x) { v.ramp_end = byte(x); }},
    {reg::current_volume, w,
     [](G&, V& v) { return static_cast<Value>(v.volume << chip::volume_level_shift); },
     [](G&, V& v, Value x) { v.volume = static_cast<Value>(x >> chip::volume_level_shift); }},
    {reg::current_location_high, w, [](G&, V& v) { return high(v.position); },
     [](G&, V& v, Value x) { v.position = with_high(v.position, x); }},
    {reg::current_location_low, w, [](G&, V& v) { return low(v.position); },
     [](G&, V& v, Value x) { v.position = with_low(v.position, x); }},
    {reg::pan_position, b, [](G&, V& v) -> Value { return v.pan; },
     [](G&, V& v, Value x) { v.pan = byte(x) & chip::pan_position_mask; }},
    {reg::volume_control, b, [](G&, V& v) -> Value { return v.ramp_control; },
     [](G&, V& v, Value x) {
         v.ramp_control = byte(x) & writable_volume_control;
         // The count starts afresh, so the first step after this write comes a full ramp interval
         // later.
         v.frames_since_ramp_step = 0;
     }},
    {reg::active_voices, b, [](G& g, V&) -> Value { return g.active_voices; },
     [](G& g, V&, Value x) { g.active_voices = byte(x); }},
    {reg::irq_source, b,
     [](G&, V&) -> Value { return no_irq_pending; },  // this card raises no interrupts
     nullptr},
    {reg::dma_control, b, [](G& g, V&) { return take(g.dma_control); },
     [](G& g, V&, Value x) { g.dma_control = byte(x); }},
    {reg::dram_io_address_low, w, [](G& g, V&) { return low(g.dram_address); },
     [](G& g, V&, Value x) { g.dram_address = (g.dram_address & 0xFF0000) | x; }},
    {reg::dram_io_address_high, b,
     [](G& g, V&) -> Value { return byte(static_cast<Value>(g.dram_address >> 16)); },
     [](G& g, V&, Value x) {
         // All eight bits are kept and read back, even those above 1 MB, which the DRAM port's own
         // mask discards.
         g.dram_address = (g.dram_address & 0xFFFF) | std::uint32_t{byte(x)} << 16;
     }},
    {reg::timer_control, b, [](G& g, V&) -> Value { return g.timer_control; },
     [](G& g, V&, Value x) { g.timer_control = byte(x); }},
    {reg::sampling_control, b, [](G& g, V&) { return take(g.sampling_control); },
     [](G& g, V&, Value x) { g.sampling_control = byte(x); }},
    {reg::reset, b, [](G& g, V&) -> Value { return g.reset; },
     [](G& g, V&, Value x) { g.reset = byte(x); }},
};

const Register* numbered(unsigned number) {
    const auto* row = std::find_if(std::begin(registers), std::end(registers),
                                   [&](const Register& r) { return r.number == number; });
    return row == std::end(registers) ? nullptr : row;
}

bool in_voice_block(unsigned number) {
    return number < reg::voice_block_end;
}

}  // namespace

const Register* register_read_at(std::uint8_t select) {
    const bool read_bit = (select & reg::read) != 0;
    const unsigned number = select & ~unsigned{reg::read};
    // A number in the voice block selected without the read bit yields null, and so does one
    // outside it selected with the bit; the data ports then read 0.
    return read_bit == in_voice_block(number) ? numbered(number) : nullptr;
}

const Register* register_written_at(std::uint8_t select) {
    // The read bit is not stripped, so a voice register selected for reading finds no row here and
    // a write to it is dropped.
    const Register* row = numbered(select);
    return row != nullptr && row->write != nullptr ? row : nullptr;
}

}  // namespace pc::gf1
