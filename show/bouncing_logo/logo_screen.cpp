#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/bouncing_logo/bouncing_logo.h"
#include "show/bouncing_logo/logo_geometry.h"
#include "show/show.h"
#include "show/show_image.h"
#include "show/video_modes.h"

namespace {

constexpr std::uint8_t offset_176_byte_rows = 0x58;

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
    set_tweaked_320x282_mode(offset_176_byte_rows);
    platform::set_map_mask(vga::map_mask_all_planes);
    platform::set_display_start(0);
    // Black before anything is drawn, so no half-drawn panel is ever seen.
    load_palette(show_image.logo_block.current_palette, 768);
    platform::video_fill(0, panel_background, 65535);
    for (const PanelRectangle& r : panel_rectangles)
        for (std::uint16_t row = 0; row < r.rows; ++row)
            platform::video_fill(static_cast<std::uint16_t>(r.first_byte + logo_row_bytes * row),
                                 r.colour, r.width_bytes);
}
