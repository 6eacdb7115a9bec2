// The dot cube scene: 1,155 frames.
#pragma once

void run_dot_cube();
