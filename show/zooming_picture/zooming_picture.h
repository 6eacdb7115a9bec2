// The zooming picture scene: 1,063 frames.
#pragma once

void run_zooming_picture();
