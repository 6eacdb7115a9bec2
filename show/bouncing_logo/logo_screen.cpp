/*
 * Prepares the logo scene's screen: the mode is set, the palette loaded, the panel background laid
 * over video memory, and the panel's rectangles painted on top of that.
 */
#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/bouncing_logo/bouncing_logo.h"
#include "show/bouncing_logo/logo_geometry.h"
#include "show/show.h"
#include "show/show_image.h"
#include "show/video_modes.h"

namespace {

// Page A's rectangles, then page B's.
void draw_panel() {
    for (const std::int16_t page : logo_pages)
        for (const PanelRectangle& r : panel_rectangles)
            for (int row = r.top_row; row < r.top_row + r.rows; ++row)
                platform::video_fill(
                    static_cast<std::uint16_t>(page + logo_row_bytes * row + r.left_byte), r.colour,
                    static_cast<std::uint32_t>(r.width_bytes));
}

}  // namespace

void set_up_logo_screen() {
    set_tweaked_320x282_mode(logo_row_bytes / 2);
    // draw_panel sets no mask of its own. With all four planes on, each byte paints four pixels,
    // so width_bytes counts groups of four.
    platform::set_map_mask(vga::map_mask_all_planes);
    platform::set_display_start(0);
    // Black before anything is drawn, so no half-drawn panel is ever seen.
    load_palette(show_image.logo_block.current_palette, 768);
    platform::video_fill(0, panel_background, 65535);
    draw_panel();
}
