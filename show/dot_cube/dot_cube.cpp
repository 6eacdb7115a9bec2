/*
 * Runs the dot cube scene from screen set-up to the closing bars, one pass of the loop per
 * vertical retrace. Each pass draws the text and the lattice, turns the lattice for the next pass
 * and raises the panel. The end of the text starts the fade, and the fade's last step ends the
 * loop.
 */
#include "show/dot_cube/dot_cube.h"

#include <cstdint>

#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/dot_cube/dot_cube_routines.h"
#include "show/show.h"
#include "show/show_image.h"

namespace {

constexpr std::uint8_t panel_complete = 39;
constexpr std::uint8_t risen_panel_red = 6, risen_panel_green = 6, risen_panel_blue = 16;
constexpr std::uint8_t fade_steps = 64;

// One colour of the panel per two frames, written to the DAC only: the scene
// palette keeps the background colour, so the fade merges the panel back.
void raise_panel() {
    CubeBlock& cube = show_image.cube_block;
    if (cube.panel_colour == panel_complete) return;
    platform::set_dac_write_index(cube.panel_colour);
    platform::write_dac_data(risen_panel_red);
    platform::write_dac_data(risen_panel_green);
    platform::write_dac_data(risen_panel_blue);
    cube.panel_half_step ^= 1;
    // The first call already makes the half step 1, so colour 183 gets one frame and the later
    // ones two: 287 calls in all.
    if (cube.panel_half_step == 1) --cube.panel_colour;
}

}  // namespace

// Colours 0 and 255 keep their values.
void fade_to_white_step() {
    std::uint8_t* palette = show_image.cube_block.scene_palette;
    // 63 is the DAC's maximum, so 64 steps bring even a 0 up to white.
    for (int i = 3; i <= 764; ++i)
        if (palette[i] != 63) ++palette[i];
    load_palette(palette, 768);
}

void run_dot_cube() {
    CubeBlock& cube = show_image.cube_block;
    set_up_dot_cube_screen();
    load_palette(cube.scene_palette, 768);
    draw_dot_cube_background();
    for (;;) {
        draw_scroller_step();
        draw_dot_lattice();
        advance_rotation();
        raise_panel();
        platform::set_display_start(static_cast<std::uint16_t>(cube.band_start + cube.scroll_pan));
        if (cube.fade_flag == 1) {
            fade_to_white_step();
            if (++cube.fade_count == fade_steps) cube.end_flag = 1;
        }
        wait_vertical_retrace();
        // Comes after this frame's fade test, so the fade begins with the next frame.
        if (cube.text_end_flag == 1) cube.fade_flag = 1;
        if (cube.end_flag == 1) break;
    }
    run_closing_bars();
}
