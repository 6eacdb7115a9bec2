// The VGA's register file as its index ports address it, and the fields that
// the hardware spreads over several registers.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga_ports.h"

namespace pc::vga {

// The manuals' names, from the one list in platform/vga_ports.h.
using namespace ::vga;

inline constexpr std::size_t sequencer_count = seq_memory_mode + 1;
inline constexpr std::size_t crtc_count = crtc_line_compare + 1;
inline constexpr std::size_t graphics_count = gc_bit_mask + 1;
inline constexpr std::size_t attribute_count = ac_color_select + 1;

struct Registers {
    std::uint8_t misc_output = 0;  // Miscellaneous Output
    std::array<std::uint8_t, sequencer_count> sequencer{};
    std::array<std::uint8_t, crtc_count> crtc{};
    std::array<std::uint8_t, graphics_count> graphics{};
    std::array<std::uint8_t, attribute_count> attribute{};

    // A 10-bit vertical value: eight bits of its own and two overflow bits.
    int vertical(std::uint8_t low_index, std::uint8_t bit_8, std::uint8_t bit_9) const {
        const std::uint8_t overflow = crtc[crtc_overflow];
        return crtc[low_index] | (overflow & bit_8 ? 0x100 : 0) | (overflow & bit_9 ? 0x200 : 0);
    }
    int vertical_total() const {
        return vertical(crtc_vertical_total, overflow_vertical_total_8, overflow_vertical_total_9);
    }
    int vertical_display_end() const {
        return vertical(crtc_vertical_display_end, overflow_vertical_display_end_8,
                        overflow_vertical_display_end_9);
    }
    int vertical_retrace_start() const {
        return vertical(crtc_vertical_retrace_start, overflow_vertical_retrace_start_8,
                        overflow_vertical_retrace_start_9);
    }
    // Bit 8 sits in Overflow, bit 9 in Maximum Scan Line.
    int line_compare() const {
        return crtc[crtc_line_compare] |
               (crtc[crtc_overflow] & overflow_line_compare_8 ? 0x100 : 0) |
               (crtc[crtc_maximum_scan_line] & scan_line_line_compare_9 ? 0x200 : 0);
    }
    std::uint16_t start_address() const {
        return static_cast<std::uint16_t>(crtc[crtc_start_address_high] << 8 |
                                          crtc[crtc_start_address_low]);
    }
    std::uint16_t cursor_location() const {
        return static_cast<std::uint16_t>(crtc[crtc_cursor_location_high] << 8 |
                                          crtc[crtc_cursor_location_low]);
    }
    bool chain4() const { return sequencer[seq_memory_mode] & memory_mode_chain_4; }
    bool nine_dot_characters() const { return !(sequencer[seq_clocking_mode] & clocking_8_dots); }
    bool text_mode() const { return !(attribute[ac_mode_control] & attribute_mode_graphics); }
};

}  // namespace pc::vga
