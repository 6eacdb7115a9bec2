// The bouncing ball scene: 1,338 frames.
#pragma once

void run_bouncing_ball();
