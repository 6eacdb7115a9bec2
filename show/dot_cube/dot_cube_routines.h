// The routines the dot cube scene's frame loop is made of.
#pragma once

// Screen set-up and picture (dot_cube_screen.cpp).
void set_up_dot_cube_screen();
void draw_dot_cube_background();

// One step of the fade to white (dot_cube.cpp).
void fade_to_white_step();

// The lattice (dot_lattice.cpp).
void draw_dot_lattice();
void advance_rotation();

// The text band (scroller.cpp).
void draw_scroller_step();

// The end of the scene (closing_bars.cpp).
void run_closing_bars();
