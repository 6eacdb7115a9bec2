// The textured ball scene: 561 frames.
#pragma once

void run_textured_ball();
