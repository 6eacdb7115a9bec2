#include "pc/vga/vga.h"

#include <algorithm>

#include "pc/vga/bios_modes.h"
#include "pc/vga/scan_out.h"
#include "pc/vga/text_font.h"

namespace pc {
namespace {

// Port addresses. The CRTC and Input Status 1 answer at their colour
// addresses only: the monochrome ones (3B4h, 3B5h, 3BAh) are not decoded.
constexpr std::uint16_t attribute_port = 0x3C0;       // index and data, by the flip-flop
constexpr std::uint16_t attribute_read_port = 0x3C1;  // data read
constexpr std::uint16_t misc_output_write_port = 0x3C2;
constexpr std::uint16_t input_status_0_port = 0x3C2;  // read
constexpr std::uint16_t sequencer_index_port = 0x3C4;
constexpr std::uint16_t sequencer_data_port = 0x3C5;
constexpr std::uint16_t pel_mask_port = 0x3C6;
constexpr std::uint16_t dac_read_index_port = 0x3C7;  // write; read: DAC State
constexpr std::uint16_t dac_write_index_port = 0x3C8;
constexpr std::uint16_t dac_data_port = 0x3C9;
constexpr std::uint16_t feature_control_read_port = 0x3CA;
constexpr std::uint16_t misc_output_read_port = 0x3CC;
constexpr std::uint16_t graphics_index_port = 0x3CE;
constexpr std::uint16_t graphics_data_port = 0x3CF;
constexpr std::uint16_t crtc_index_port = 0x3D4;
constexpr std::uint16_t crtc_data_port = 0x3D5;
constexpr std::uint16_t input_status_1_port = 0x3DA;         // read
constexpr std::uint16_t feature_control_write_port = 0x3DA;  // write

template <std::size_t n>
std::uint8_t register_or_zero(const std::array<std::uint8_t, n>& file, std::uint8_t index) {
    return index < n ? file[index] : 0;
}

}  // namespace

Vga::Vga() {
    set_mode(0x03, 0);
}

std::uint8_t Vga::read_port(std::uint16_t port, Time now) {
    switch (port) {
        case attribute_port:
            return attribute_address_;
        case attribute_read_port:
            return register_or_zero(registers_.attribute, attribute_address_ & 0x1F);
        case input_status_0_port:
            return 0x00;
        case sequencer_index_port:
            return sequencer_index_;
        case sequencer_data_port:
            return register_or_zero(registers_.sequencer, sequencer_index_);
        case pel_mask_port:
            return dac_.pel_mask();
        case dac_read_index_port:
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
        case attribute_port:
            write_attribute(value);
            return;
        case misc_output_write_port:
            registers_.misc_output = value;
            timing_changed(now);
            return;
        case sequencer_index_port:
            sequencer_index_ = value & 0x07;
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
            graphics_index_ = value & 0x0F;
            return;
        case graphics_data_port:
            if (graphics_index_ < registers_.graphics.size())
                registers_.graphics[graphics_index_] = value;
            update_memory_window();
            return;
        case crtc_index_port:
            crtc_index_ = value & 0x1F;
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
    if (sequencer_index_ == vga::seq_clocking_mode) timing_changed(now);
    update_memory_window();
}

void Vga::write_crtc(std::uint8_t value, Time now) {
    if (crtc_index_ >= registers_.crtc.size()) return;
    std::uint8_t& target = registers_.crtc[crtc_index_];
    // CRTC 11h bit 7 write-protects 00h-07h, all but Overflow bit 4 (Line Compare bit 8).
    const bool is_protected = registers_.crtc[vga::crtc_vertical_retrace_end] & 0x80;
    if (is_protected && crtc_index_ <= vga::crtc_overflow) {
        if (crtc_index_ != vga::crtc_overflow) return;
        target = static_cast<std::uint8_t>((target & ~0x10) | (value & 0x10));
    } else {
        target = value;
    }
    switch (crtc_index_) {
        case vga::crtc_horizontal_total:
        case vga::crtc_horizontal_display_end:
        case vga::crtc_vertical_total:
        case vga::crtc_overflow:
        case vga::crtc_vertical_retrace_start:
        case vga::crtc_vertical_retrace_end:
        case vga::crtc_vertical_display_end:
            timing_changed(now);
            return;
        default:
            return;
    }
}

// 3C0h takes an index, then data, then an index again.
void Vga::write_attribute(std::uint8_t value) {
    if (!attribute_data_next_) {
        attribute_address_ = value & 0x3F;
    } else {
        const std::uint8_t index = attribute_address_ & 0x1F;
        if (index < registers_.attribute.size()) registers_.attribute[index] = value;
    }
    attribute_data_next_ = !attribute_data_next_;
}

void Vga::update_memory_window() {
    memory_.set_map_mask(registers_.sequencer[vga::seq_map_mask]);
    memory_.set_chain4(registers_.chain4());
    memory_.set_read_map(registers_.graphics[vga::gc_read_map_select]);
}

void Vga::timing_changed(Time now) {
    clock_.retime(vga::ScanTiming::from(registers_), now);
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
        for (std::uint32_t offset = 0; offset < 0x8000; ++offset) {
            memory_.at(0, static_cast<std::uint16_t>(offset)) = 0x20;
            memory_.at(1, static_cast<std::uint16_t>(offset)) = 0x07;
        }
        // The font into plane 2, 32 bytes per character of which 16 are used.
        for (std::uint32_t offset = 0; offset < 256 * 32; ++offset) {
            const std::uint32_t row = offset % 32;
            memory_.at(2, static_cast<std::uint16_t>(offset)) =
                row < 16 ? vga::text_font_8x16[offset / 32 * 16 + row] : 0;
        }
        std::array<std::uint8_t, vga::Dac::colour_count * 3> colours{};
        const auto text_colours = vga::text_mode_palette();
        std::copy(text_colours.begin(), text_colours.end(), colours.begin());
        dac_.load(colours.data(), vga::Dac::colour_count);
    } else {
        return;
    }
    dac_.set_pel_mask(0xFF);
    dac_.set_write_index(0);
    sequencer_index_ = crtc_index_ = graphics_index_ = 0;
    attribute_address_ = 0x20;
    attribute_data_next_ = false;
    update_memory_window();
    timing_changed(now);
}

void Vga::run_event(Time now) {
    if (sink_ != nullptr) sink_->retrace(frame_count_, now);
    if (sink_ != nullptr && sink_->wants_frame(frame_count_)) {
        vga::scan_out(registers_, memory_, dac_, latched_start_address_, frame_count_, frame_);
        frame_.number = frame_count_;
        frame_.time = now;
        sink_->frame(frame_);
    }
    latched_start_address_ = registers_.start_address();
    ++frame_count_;
    last_retrace_ = now;
    next_retrace_ = clock_.next_retrace_start(now + 1);
}

}  // namespace pc
