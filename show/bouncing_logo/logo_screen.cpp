#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/bouncing_logo/bouncing_logo.h"
#include "show/bouncing_logo/logo_geometry.h"
#include "show/show.h"
#include "show/show_image.h"

namespace {

struct RegisterValue {
    std::uint8_t index, value;
};

// 612 scan lines a frame, 564 shown as 282 doubled rows, byte addressing and
// 176-byte rows; the horizontal timing stays that of mode 13h.
constexpr RegisterValue logo_crtc_values[] = {
    {0x06, 0x62},  // Vertical Total
    {0x07, 0xF0},  // Overflow
    {0x09, 0x61},  // Maximum Scan Line: two scan lines a row
    {0x0F, 0x31},  // Cursor Location Low
    {0x10, 0x37},  // Vertical Retrace Start
    {0x11, 0x89},  // Vertical Retrace End, protection set again
    {0x12, 0x33},  // Vertical Display End
    {0x14, 0x00},  // Underline Location: no double words
    {0x15, 0x3C},  // Start Vertical Blanking
    {0x16, 0x5C},  // End Vertical Blanking
    {0x17, 0xE3},  // Mode Control: byte addressing
    {0x13, 0x58},  // Offset: 176 bytes a row
};

struct PanelRectangle {
    std::uint8_t colour;
    std::uint16_t first_byte, width_bytes, rows;
};

// Upper-left panel, main panel, their overlap; page A, then page B.
constexpr PanelRectangle panel_rectangles[] = {
    {33, 4, 20, 172},  {34, 7054, 70, 242}, {35, 7054, 10, 132},
    {33, 92, 20, 172}, {34, 7142, 70, 242}, {35, 7142, 10, 132},
};

constexpr std::uint8_t panel_background = 32;

}  // namespace

void set_up_logo_screen() {
    platform::write_sequencer(platform::sequencer_memory_mode, 0x06);
    platform::write_sequencer(platform::sequencer_reset, 0x01);
    platform::write_sequencer(platform::sequencer_reset, 0x03);
    // Registers 00h to 07h ignore writes while 11h bit 7 is set.
    const std::uint8_t retrace_end = platform::read_crtc(platform::crtc_vertical_retrace_end);
    platform::write_crtc(platform::crtc_vertical_retrace_end,
                         static_cast<std::uint8_t>(retrace_end & 0x7F));
    for (const RegisterValue& r : logo_crtc_values) platform::write_crtc(r.index, r.value);
    platform::write_misc_output(0xE7);
    platform::set_map_mask(0x0F);
    platform::set_display_start(0);
    // Black before anything is drawn, so no half-drawn panel is ever seen.
    load_palette(show_image.logo_block.current_palette, 768);
    platform::video_fill(0, panel_background, 65535);
    for (const PanelRectangle& r : panel_rectangles)
        for (std::uint16_t row = 0; row < r.rows; ++row)
            platform::video_fill(static_cast<std::uint16_t>(r.first_byte + logo_row_bytes * row),
                                 r.colour, r.width_bytes);
}
