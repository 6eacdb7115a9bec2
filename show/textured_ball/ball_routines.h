// The textured ball scene's routines.
#pragma once

#include "show/textured_ball/ball_geometry.h"

// Sets the tweaked mode and clears both pages to black.
void set_up_ball_screen();
// Completes the U table, builds the V table and the mask, draws the banner.
void build_ball_tables();
// Redraws the ball area of the page at `draw_page`.
void draw_ball();
