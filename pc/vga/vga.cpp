/*
 * Port writes land in one set of registers, from which the memory window, the raster timing and
 * the picture are derived. A write that can affect the CPU window passes through
 * update_memory_window(), and one that can move the raster through timing_changed(), which
 * recomputes the next retrace and tells the scheduler. At that time run_event() offers the sink a
 * frame, then latches the start address for the following one. set_mode() replaces the whole
 * register set and therefore has to refresh both derived states before it returns.
 */
#include "pc/vga/vga.h"

#include <algorithm>

#include "pc/vga/bios_modes.h"
#include "pc/vga/scan_out.h"
#include "pc/vga/text_font.h"

namespace pc {
namespace {

// The CRTC and Input Status 1 answer at their colour addresses only: the
// monochrome ones (3B4h, 3B5h, 3BAh) are not decoded.
using namespace ::vga;

template <std::size_t n>
std::uint8_t register_or_zero(const std::array<std::uint8_t, n>& file, std::uint8_t index) {
    // n comes from the array's type, so an index port may hold a number beyond its register file:
    // the read then gives 0 instead of running past the array.
    return index < n ? file[index] : 0;
}

}  // namespace

Vga::Vga() {
    // No scheduler is attached yet, so timing_changed() only computes the first retrace;
    // next_event() has a real time from the start.
    set_mode(0x03, 0);
}

std::uint8_t Vga::read_port(std::uint16_t port, Time now) {
    switch (port) {
        case attribute_address_port:
            return attribute_address_;
        case attribute_data_read_port:
            // Reading the data leaves the flip-flop alone; only a write to the attribute port or a
            // read of Input Status 1 moves it.
            return register_or_zero(registers_.attribute,
                                    attribute_address_ & attribute_index_mask);
        case input_status_0_port:
            return 0x00;
        case sequencer_index_port:
            return sequencer_index_;
        case sequencer_data_port:
            return register_or_zero(registers_.sequencer, sequencer_index_);
        case pel_mask_port:
            return dac_.pel_mask();
        case dac_state_port:
            return dac_.state();
        case dac_write_index_port:
            return dac_.write_index();
        case dac_data_port:
            return dac_.read_data();
        case feature_control_read_port:
            return feature_control_;
        case misc_output_read_port:
            return registers_.misc_output;
        case graphics_index_port:
            return graphics_index_;
        case graphics_data_port:
            return register_or_zero(registers_.graphics, graphics_index_);
        case crtc_index_port:
            return crtc_index_;
        case crtc_data_port:
            return register_or_zero(registers_.crtc, crtc_index_);
        case input_status_1_port:
            attribute_data_next_ = false;  // reading Input Status 1 resets the flip-flop
            return clock_.status(now);
        default:
            return 0xFF;  // nothing answers
    }
}

void Vga::write_port(std::uint16_t port, std::uint8_t value, Time now) {
    switch (port) {
        case attribute_address_port:
            write_attribute(value);
            return;
        case misc_output_write_port:
            registers_.misc_output = value;
            // The Clock Select bits in this register choose the dot clock, so the next retrace may
            // move.
            timing_changed(now);
            return;
        case sequencer_index_port:
            sequencer_index_ = value & sequencer_index_mask;
            return;
        case sequencer_data_port:
            write_sequencer(value, now);
            return;
        case pel_mask_port:
            dac_.set_pel_mask(value);
            return;
        case dac_read_index_port:
            dac_.set_read_index(value);
            return;
        case dac_write_index_port:
            dac_.set_write_index(value);
            return;
        case dac_data_port:
            dac_.write_data(value);
            return;
        case graphics_index_port:
            graphics_index_ = value & graphics_index_mask;
            return;
        case graphics_data_port:
            if (graphics_index_ < registers_.graphics.size())
                registers_.graphics[graphics_index_] = value;
            // Runs whichever index was written, since it just copies the current register values
            // and repeating it changes nothing.
            update_memory_window();
            return;
        case crtc_index_port:
            crtc_index_ = value & crtc_index_mask;
            return;
        case crtc_data_port:
            write_crtc(value, now);
            return;
        case feature_control_write_port:
            feature_control_ = value;
            return;
        default:
            return;
    }
}

void Vga::write_sequencer(std::uint8_t value, Time now) {
    if (sequencer_index_ >= registers_.sequencer.size()) return;
    registers_.sequencer[sequencer_index_] = value;
    // Of the sequencer registers named in ScanTiming::from(), this one halves the dot clock.
    if (sequencer_index_ == seq_clocking_mode) timing_changed(now);
    update_memory_window();
}

void Vga::write_crtc(std::uint8_t value, Time now) {
    if (crtc_index_ >= registers_.crtc.size()) return;
    std::uint8_t& target = registers_.crtc[crtc_index_];
    // The protect bit guards 00h-07h, all but Line Compare bit 8 in Overflow.
    const bool is_protected = registers_.crtc[crtc_vertical_retrace_end] & retrace_end_protect;
    // The Vertical Retrace End register lies above this range, so a program can always clear the
    // protect bit through it.
    if (is_protected && crtc_index_ <= crtc_overflow) {
        if (crtc_index_ != crtc_overflow) return;
        target = static_cast<std::uint8_t>((target & ~overflow_line_compare_8) |
                                           (value & overflow_line_compare_8));
    } else {
        target = value;
    }
    // These are the CRTC registers the timing is computed from. The start address is absent
    // because run_event() picks it up at the next retrace.
    switch (crtc_index_) {
        case crtc_horizontal_total:
        case crtc_end_horizontal_display:
        case crtc_vertical_total:
        case crtc_overflow:
        case crtc_vertical_retrace_start:
        case crtc_vertical_retrace_end:
        case crtc_vertical_display_end:
            timing_changed(now);
            return;
        default:
            return;
    }
}

// The attribute port takes an index, then data, then an index again.
void Vga::write_attribute(std::uint8_t value) {
    if (!attribute_data_next_) {
        attribute_address_ = value & attribute_address_mask;
    } else {
        const std::uint8_t index = attribute_address_ & attribute_index_mask;
        // The flip-flop below toggles even when the index is out of range and nothing is stored,
        // so index and data writes stay in step.
        if (index < registers_.attribute.size()) registers_.attribute[index] = value;
    }
    attribute_data_next_ = !attribute_data_next_;
}

void Vga::update_memory_window() {
    memory_.set_map_mask(registers_.sequencer[seq_map_mask]);
    memory_.set_chain4(registers_.chain4());
    memory_.set_read_map(registers_.graphics[gc_read_map_select]);
}

void Vga::timing_changed(Time now) {
    clock_.retime(vga::ScanTiming::from(registers_), now);
    // last_retrace_ + 1 keeps a retrace from running twice. If one ran at 1000 and a register is
    // written at 1000 too, the search starts at 1001; from 1000 it could find the same retrace
    // again and count a second frame.
    next_retrace_ = clock_.next_retrace_start(std::max(now, last_retrace_ + 1));
    if (scheduler_) scheduler_->next_event_moved();
}

void Vga::set_mode(std::uint8_t mode, Time now) {
    if (mode == 0x13) {
        registers_ = vga::mode_13h_registers;
        memory_.clear();
        dac_.load(vga::default_256_colour_palette().data(), vga::Dac::colour_count);
    } else if (mode == 0x03) {
        registers_ = vga::mode_03h_registers;
        // Only the first 32 KB of planes 0 and 1 become spaces with attribute 07h; the rest of
        // them and plane 3 keep their contents.
        for (std::uint32_t offset = 0; offset < 0x8000; ++offset) {
            memory_.at(0, static_cast<std::uint16_t>(offset)) = 0x20;
            memory_.at(1, static_cast<std::uint16_t>(offset)) = 0x07;
        }
        // The font into plane 2, 32 bytes per character of which 16 are used.
        for (std::uint32_t offset = 0; offset < 256 * 32; ++offset) {
            // Offset 2083 is row 3 of character 65, read from font byte 65 * 16 + 3 = 1043.
            const std::uint32_t row = offset % 32;
            memory_.at(2, static_cast<std::uint16_t>(offset)) =
                row < 16 ? vga::text_font_8x16[offset / 32 * 16 + row] : 0;
        }
        // Zero-filled, so that the DAC entries beyond the text palette load as black rather than
        // keep the previous mode's colours.
        std::array<std::uint8_t, vga::Dac::colour_count * 3> colours{};
        const auto text_colours = vga::text_mode_palette();
        std::copy(text_colours.begin(), text_colours.end(), colours.begin());
        dac_.load(colours.data(), vga::Dac::colour_count);
    } else {
        // Leaves before the resets below, so an unknown mode disturbs neither the indexes nor the
        // raster.
        return;
    }
    dac_.set_pel_mask(0xFF);
    dac_.set_write_index(0);
    sequencer_index_ = crtc_index_ = graphics_index_ = 0;
    attribute_address_ = attribute_palette_address_source;
    attribute_data_next_ = false;
    // Both calls read registers_, so they must follow its assignment above.
    update_memory_window();
    timing_changed(now);
}

VgaState Vga::state() const {
    VgaState state;
    // Text is tested first, so chain4() decides only between the graphics layouts.
    state.memory = registers_.text_mode() ? VgaState::Memory::text
                   : registers_.chain4()  ? VgaState::Memory::chain_4
                                          : VgaState::Memory::unchained;
    const vga::PictureSize size = vga::picture_size(registers_);
    state.width = size.width;
    state.height = size.height;
    // The latched address belongs to the picture now being displayed; the next one is what the
    // registers hold and may still change before the retrace.
    state.start_address = latched_start_address_;
    state.next_start_address = registers_.start_address();
    state.offset = registers_.crtc[crtc_offset];
    state.line_compare = registers_.line_compare();
    state.map_mask = registers_.sequencer[seq_map_mask];
    state.dac = dac_.components();
    dac_.expand(state.palette);
    return state;
}

void Vga::run_event(Time now) {
    if (sink_ != nullptr) sink_->retrace(frame_count_, now);
    if (sink_ != nullptr && sink_->wants_frame(frame_count_)) {
        // Uses the address latched at the previous retrace, so the latch below must come after. An
        // address written between retraces 4 and 5 is latched at 5 and first seen in the frame
        // handed over at 6.
        vga::scan_out(registers_, memory_, dac_, latched_start_address_, frame_count_, frame_);
        frame_.number = frame_count_;
        frame_.time = now;
        // frame_ is overwritten by the next frame the sink wants.
        sink_->frame(frame_);
    }
    latched_start_address_ = registers_.start_address();
    ++frame_count_;
    last_retrace_ = now;
    // now + 1, because next_retrace_start() also accepts a retrace at the very time given and
    // would return this one again.
    next_retrace_ = clock_.next_retrace_start(now + 1);
}

}  // namespace pc
