// The bouncing logo scene, the last: a green panel with three lines of text
// and a framed banner that bounces on a floor line, squashed and stretched,
// over 561 frames.
#pragma once

void run_bouncing_logo();

// The 176-byte-row tweak of the 282-row mode, a black DAC and the panel on
// both pages.
void set_up_logo_screen();

// Once: the texture column of each output pixel for the 16 row widths.
void build_width_tables();
// Every frame: the logo's height, each row's texture row and width deviation.
void build_row_tables();

// Every frame, into `draw_page`: the background repair and the scaled logo.
void draw_logo_rows();

// Copies glyph n of the panel text into the glyph buffers, with its mask.
void fetch_glyph(int n);
// ORs the buffered glyph into `draw_page` at the text cursor, plane by plane.
void draw_glyph();
