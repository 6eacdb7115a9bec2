// A moment as one JSON object, for people who study the intro with their
// own tools (launcher --inspect) and for the page's panels:
//
//   scene (the part's id, show/show_parts.h), scene_name, show_frame
//   (retraces since the show began), scene_frame (the part's own count, as
//   the show position record gives it), retrace, time_s,
//   vga {memory, width, height, start_address, next_start_address, offset,
//        line_compare, map_mask, palette [256][3] (0..255, as the picture),
//        dac [256][3] (0..63, as written)},
//   gf1 {rate_hz, active_voices, voices [...]} or null without a card,
//   player {position, pattern, row, tick, speed, interrupts} or null before
//        the player's first interrupt.
//
// A voice: position, loop_start and loop_end in bytes of card memory (with
// the fraction), loop ("off", "forward", "bidirectional"), direction ("up",
// "down"), playing, frequency_hz (sample bytes a second), volume (the 12-bit
// level), pan (0..15), and its ramp {running, start, end, step, every_frames,
// loop, direction}.
#pragma once

#include <string>

#include "host/study/moment.h"

namespace host {

std::string moment_json(const Moment& moment);

}  // namespace host
