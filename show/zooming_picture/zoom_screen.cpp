/*
 * Builds the zoom scene's static screen and moves the two edges of its window. Everything is drawn
 * into both pages, so the picture stays the same whichever page is shown. The layout is drawn once
 * and faded in, then draw_shutters is called once a frame with a rising phase to open the window;
 * the scene's end calls it again with a falling phase. The fill helpers rely on all four planes
 * being enabled, so code that narrows the map mask has to restore it.
 */
#include "show/zooming_picture/zoom_screen.h"

#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/show.h"
#include "show/show_image.h"
#include "show/video_mode_registers.h"
#include "show/video_modes.h"
#include "show/zooming_picture/zoom_geometry.h"

namespace {

constexpr std::uint8_t bios_mode_13h = 0x13;

constexpr std::uint8_t window_black = 0;
constexpr std::uint8_t bar_grey = 252;
constexpr std::uint8_t background_grey = 253;
constexpr std::uint8_t lighter_grey = 254;
constexpr std::uint8_t line_white = 255;

constexpr int bar_shutter_rows = 120;  // rows 279..281 are never reached by a band

SecondZoomingPictureBlock& block() {
    return show_image.second_zooming_picture_block;
}

// Rows above the screen wrap to the end of the plane, out of sight.
std::uint16_t row_start(int row, std::uint16_t page) {
    return static_cast<std::uint16_t>(row * zoom_row_bytes + page);
}

void clear_all_planes() {
    platform::set_map_mask(vga::map_mask_all_planes);
    platform::video_fill(0, 0, 65535);
}

// Whole bytes, all planes, in both pages.
void fill_rows(int first_row, int rows, std::uint16_t first_byte, std::uint16_t bytes,
               std::uint8_t colour) {
    for (int row = first_row; row < first_row + rows; ++row)
        for (std::uint16_t page : zoom_pages)
            platform::video_fill(static_cast<std::uint16_t>(row_start(row, page) + first_byte),
                                 colour, bytes);
}

void draw_layout() {
    // One fill covers both pages, as their rows interleave: 282 * 164 = 46248 bytes. It relies on
    // the all-planes mask that clear_all_planes left set.
    platform::video_fill(0, background_grey, tweaked_screen_rows * zoom_row_bytes);
    fill_rows(0, 65, 20, 60, lighter_grey);
    // Bytes 40 to 63 are pixel columns 160 to 255, down to the last row.
    fill_rows(bar_first_row, tweaked_screen_rows - bar_first_row, 40, 24, bar_grey);
}

// Side lines at columns 15 and 208 (one plane each), `middle` in columns 16..207.
void draw_window_row(int row, std::uint8_t middle) {
    for (std::uint16_t page : zoom_pages) {
        const std::uint16_t start = row_start(row, page);
        // Plane 3 of byte 3 is column 4 * 3 + 3 = 15, and plane 0 of byte 52 is column 208; the 48
        // bytes between them are the window's 192 columns.
        platform::set_map_mask(0x08);
        platform::video_write8(static_cast<std::uint16_t>(start + 3), line_white);
        platform::set_map_mask(vga::map_mask_all_planes);
        platform::video_fill(static_cast<std::uint16_t>(start + 4), middle, 48);
        platform::set_map_mask(0x01);
        platform::video_write8(static_cast<std::uint16_t>(start + 52), line_white);
    }
    // The background and bar fills that follow set no mask of their own.
    platform::set_map_mask(vga::map_mask_all_planes);
}

// Columns 12..211: the background, split below the lighter area's columns
// where the band reaches into it.
void draw_background_rows(int first_row, bool split) {
    if (split) {
        fill_rows(first_row, 8, 3, 17, background_grey);
        fill_rows(first_row, 8, 20, 33, lighter_grey);
    } else {
        fill_rows(first_row, 8, 3, 50, background_grey);
    }
}

void draw_interior_rows(int first_row) {
    for (int row = first_row; row < first_row + 8; ++row) draw_window_row(row, window_black);
}

void raise_fade_in_palette() {
    std::uint8_t* palette = block().fade_in_palette;
    const std::uint8_t* target = block().zoom_target_palette;
    for (int i = 0; i < 768; ++i)
        if (palette[i] < target[i]) ++palette[i];
}

}  // namespace

// Each edge is a white line with an 8-row band on either side, black towards the window and grey
// away from it. The bands overpaint the line of the step before, so an edge may move at most 8
// rows a step; a larger move would leave the old line standing. With r = 210 and an offset of 202,
// the lower line is at row 218 and the upper one at row 16.
void draw_shutters(int k, int top_offset) {
    const int r = block().sine_table[k] >> 7;
    platform::set_map_mask(vga::map_mask_all_planes);
    draw_interior_rows(r);
    draw_window_row(r + 8, line_white);
    draw_background_rows(r + 9, r <= 50);
    const int s = r - top_offset;
    // Further up, the upper edge is left out. At s = -2 the first two rows wrap: -2 * 164 becomes
    // 65208, well past the 46248 bytes on display.
    if (s >= -2) {
        draw_background_rows(s, true);
        draw_window_row(s + 8, line_white);
        draw_interior_rows(s + 9);
    }
    // Comes last, because the bands reach byte 52 and so run over the bar's bytes 40 to 52.
    fill_rows(bar_first_row, bar_shutter_rows, 40, 24, bar_grey);
}

void set_up_zoom_screen() {
    clear_all_planes();
    platform::bios_set_mode(bios_mode_13h);
    load_palette(block().fade_in_palette, 768);
    set_tweaked_320x282_mode(zoom_row_bytes / 2);
    clear_all_planes();
    platform::set_display_start(0);
    draw_layout();
    do {
        raise_fade_in_palette();
        load_palette(block().fade_in_palette, 768);
        wait_vertical_retrace();
        ++block().fade_step;
    } while (block().fade_step != 63);
    // The same counter times the flash fade in run_zooming_picture, which has to find it at zero.
    block().fade_step = 0;
    for (int k = 0; k < shutter_steps; ++k) {
        draw_shutters(k, 202);
        wait_vertical_retrace();
    }
    // From here on the DAC follows flash_palette, which the main loop lowers.
    load_palette(block().flash_palette, 768);
}
