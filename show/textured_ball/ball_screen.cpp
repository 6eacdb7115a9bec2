/*
 * Prepares the ball scene's screen in an order that matters: the tweaked registers build on the
 * BIOS mode, and the all-planes mask must be set before the fill can clear both pages.
 */
#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/show.h"
#include "show/show_image.h"
#include "show/textured_ball/ball_routines.h"
#include "show/video_modes.h"

namespace {

constexpr std::uint8_t bios_mode_13h = 0x13;
constexpr std::uint32_t cleared_bytes = 65535;

}  // namespace

void set_up_ball_screen() {
    platform::bios_set_mode(bios_mode_13h);
    set_tweaked_320x282_mode(ball_row_bytes / 2);
    load_palette(show_image.texture_block.current_palette, 768);
    platform::set_map_mask(vga::map_mask_all_planes);
    platform::video_fill(0, 0, cleared_bytes);
    platform::set_display_start(left_page);
}
