// The zooming picture's static screen and the window's shutters.
#pragma once

#include <cstdint>

// Sets the 320x282 mode, draws the grey layout into both pages, fades it in
// and opens the window: 143 frames. Ends with every colour white.
void set_up_zoom_screen();

// One step of the shutters at phase k (0..80) with the top edge `top_offset`
// rows above the bottom one (202 opening, 196 closing), into both pages.
void draw_shutters(int k, int top_offset);
