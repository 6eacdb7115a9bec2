// Drawing the bouncing ball scene's moving ball and its badge into the page
// that the bounce block's state names.
#pragma once

void build_bounce_column_table();
void build_bounce_row_table();
void erase_bounce_ball();
void draw_bounce_ball();
void draw_badge();
