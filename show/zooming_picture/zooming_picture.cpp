/*
 * Runs the zoom scene: set up the screen, loop over the zoomed frames, then close the window.
 * Within the loop the tables are built from the current zoom before drawing, and step_zoom sets
 * the value for the following frame. One working palette, flash_palette, carries the colours from
 * the opening flash through to the final black.
 */
#include "show/zooming_picture/zooming_picture.h"

#include "platform/vga_registers.h"
#include "show/show.h"
#include "show/show_image.h"
#include "show/zooming_picture/zoom_geometry.h"
#include "show/zooming_picture/zoom_screen.h"
#include "show/zooming_picture/zoom_window.h"

namespace {

constexpr int zoom_loop_frames = 840;
constexpr int fade_out_from_frame = 776;
constexpr int flash_fade_steps = 64;
// The greys and white of the surroundings, colours 252 to 255, lie above this range and stay lit
// until the shutters close.
constexpr std::uint16_t fade_out_bytes = 384;  // colours 0..127: the picture and the window's black

SecondZoomingPictureBlock& block() {
    return show_image.second_zooming_picture_block;
}

// Each shown page is the one just drawn; the next frame draws the other.
void flip_pages() {
    SecondZoomingPictureBlock& b = block();
    b.zoom_draw_offset = zoom_right_page;
    std::uint16_t shown = zoom_left_page;
    b.zoom_page_flag ^= 1;
    if (b.zoom_page_flag == 1) {
        b.zoom_draw_offset = zoom_left_page;
        shown = zoom_right_page;
    }
    platform::set_display_start(shown);
}

void lower_flash_towards_target() {
    std::uint8_t* palette = block().flash_palette;
    const std::uint8_t* target = block().zoom_target_palette;
    // Only ever lowers, so it relies on the flash starting at or above the target in every byte.
    for (int i = 0; i < 768; ++i)
        if (palette[i] > target[i]) --palette[i];
}

void lower_flash_towards_black(int bytes) {
    std::uint8_t* palette = block().flash_palette;
    for (int i = 0; i < bytes; ++i)
        if (palette[i] > 0) --palette[i];
}

// The sine swings the zoom by -256..255 about a base that grows at the end.
void step_zoom() {
    SecondZoomingPictureBlock& b = block();
    // The angle wraps at 512 and is halved into an index from 0 to 255. Steps of 2 move one entry
    // a frame, so a full swing takes 256 frames.
    b.zoom_angle = static_cast<std::int16_t>((b.zoom_angle + 2) & 0x1FF);
    b.zoom_factor = static_cast<std::int16_t>((b.sine_table[b.zoom_angle / 2] >> 7) + b.zoom_base);
}

}  // namespace

void run_zooming_picture() {
    SecondZoomingPictureBlock& b = block();
    set_up_zoom_screen();
    do {
        build_zoom_tables();
        draw_zoom_window();
        flip_pages();
        wait_vertical_retrace();
        if (b.fade_step < flash_fade_steps) {
            lower_flash_towards_target();
            load_palette(b.flash_palette, 768);
            ++b.fade_step;
        }
        step_zoom();
        // Frames 776 to 839 give 64 steps, enough to take six-bit colours to black. The base grows
        // by 64 * 4 = 256 meanwhile, which shrinks the picture as it fades.
        if (b.zoom_frame >= fade_out_from_frame) {
            lower_flash_towards_black(fade_out_bytes);
            load_palette(b.flash_palette, fade_out_bytes);
            b.zoom_base = static_cast<std::int16_t>(b.zoom_base + 4);
        }
        ++b.zoom_frame;
    } while (b.zoom_frame != zoom_loop_frames);
    // Phases 80 down to 1 run the shutters backwards over both pages, so it does not matter which
    // one the last flip left on display. The 80 palette steps also exceed the 63 that a six-bit
    // colour needs to reach black.
    for (int k = shutter_steps; k >= 1; --k) {
        draw_shutters(k, 196);
        wait_vertical_retrace();
        lower_flash_towards_black(768);
        load_palette(b.flash_palette, 768);
    }
}
