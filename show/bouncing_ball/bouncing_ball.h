// The bouncing ball scene: 1,338 frames.
#pragma once

void run_bouncing_ball();

// The unchained 320x200 mode with rows of 160 bytes, video memory cleared.
void set_up_bounce_screen();
