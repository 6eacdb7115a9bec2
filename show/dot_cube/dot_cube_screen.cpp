/*
 * Turns the chained 320-pixel mode into a planar screen of 400 single-line rows by changing
 * individual register bits, then paints the scene's fixed picture. The set-up floods video memory
 * with the background colour, so the picture must be drawn after it. The drawing also relies on
 * the map mask that the set-up leaves at all planes.
 */
#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/dot_cube/cube_geometry.h"
#include "show/dot_cube/dot_cube_routines.h"
#include "show/show_image.h"

namespace {

constexpr std::uint8_t background_colour = 17;
constexpr std::uint8_t grey_line_colour = 18;
constexpr std::uint8_t band_colour = 1;
constexpr std::uint8_t first_panel_colour = 40;

constexpr std::uint16_t row_offset(int row) {
    return static_cast<std::uint16_t>(row * cube_row_bytes);
}

// Clears before it sets, so a bit in both masks ends up set; bits in neither keep what the
// register held.
void read_modify_sequencer(std::uint8_t index, std::uint8_t clear, std::uint8_t set) {
    const std::uint8_t value = platform::read_sequencer(index);
    platform::write_sequencer(index, static_cast<std::uint8_t>((value & ~clear) | set));
}
void read_modify_graphics(std::uint8_t index, std::uint8_t clear, std::uint8_t set) {
    const std::uint8_t value = platform::read_graphics(index);
    platform::write_graphics(index, static_cast<std::uint8_t>((value & ~clear) | set));
}
void read_modify_crtc(std::uint8_t index, std::uint8_t clear, std::uint8_t set) {
    const std::uint8_t value = platform::read_crtc(index);
    platform::write_crtc(index, static_cast<std::uint8_t>((value & ~clear) | set));
}

}  // namespace

// Unchains the mode 13h that the title pictures left, in place: no BIOS call.
void set_up_dot_cube_screen() {
    // With chain-4 and odd/even addressing off, the map mask alone picks the planes, and one
    // address holds four pixels.
    read_modify_sequencer(vga::seq_memory_mode, vga::memory_mode_chain_4,
                          vga::memory_mode_odd_even_off);
    read_modify_graphics(vga::gc_graphics_mode, vga::graphics_mode_host_odd_even, 0x00);
    read_modify_graphics(vga::gc_miscellaneous_graphics, vga::misc_graphics_chain_odd_even, 0x00);
    // The CRTC must count in single bytes as well, or it would skip addresses that the drawing
    // fills.
    read_modify_crtc(vga::crtc_underline_location, vga::underline_doubleword, 0x00);
    read_modify_crtc(vga::crtc_mode_control, 0x00, vga::mode_control_byte_mode);

    platform::set_map_mask(vga::map_mask_all_planes);
    platform::video_fill(0, background_colour, 65535);

    read_modify_crtc(vga::crtc_maximum_scan_line, vga::scan_line_count, 0x00);  // one line a row
    // The register counts words: 81 gives 162 bytes, room for 80 visible bytes and their clean
    // copy.
    platform::set_offset(cube_row_bytes / 2);
    // After the split the display restarts at address 0, so the dot area stays still while the
    // band above it pans.
    platform::set_line_compare(cube_split_line);
    platform::set_display_start(show_image.cube_block.band_start);
}

// Every byte goes to all four planes, so the clean copy reads the same colour
// from any plane.
void draw_dot_cube_background() {
    platform::video_fill(row_offset(dot_area_line_row), grey_line_colour, cube_row_bytes);
    // The copies start at 0 and 80. Row 80 gets colour 40 and row 367 gets 40 + 287 / 2 = 183,
    // where raise_panel begins.
    for (std::uint16_t copy = 0; copy <= clean_copy_bytes; copy += clean_copy_bytes)
        for (int k = 0; k < panel_rows; ++k)
            platform::video_fill(
                static_cast<std::uint16_t>(row_offset(panel_top_row + k) + panel_left_byte + copy),
                static_cast<std::uint8_t>(first_panel_colour + k / 2), panel_bytes);
    platform::video_fill(row_offset(band_line_row), grey_line_colour, cube_row_bytes);
    platform::video_fill(row_offset(band_top_row), band_colour, band_rows * cube_row_bytes);
}
