// The picture inside the window, scaled by `zoom_factor` about its centre.
#pragma once

// Column and row tables for the current `zoom_factor`.
void build_zoom_tables();

// The window's picture area in the page at `zoom_draw_offset`, from the tables.
void draw_zoom_window();
