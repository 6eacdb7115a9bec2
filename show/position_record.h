// The show position record (platform/show_position.h): the sequencer starts
// each part, the frame clock counts each frame, and every change goes out to
// 0050:0040 at once.
#pragma once

#include <cstdint>

// Part `part` (its index in show_parts, show/show_parts.h) begins.
void start_show_part(std::uint8_t part);
// A call of wait_vertical_retrace begins: one more frame of the show and of its part.
void count_show_frame();
// The last part has returned.
void end_show();
