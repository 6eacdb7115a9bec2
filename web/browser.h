// The browser's side of a run, as the worker that runs the PC reaches it
// (worker.js): pictures out to the page, sound out to the audio worklet
// through a ring in shared memory, keys in from the page, and the clock that
// the played sound makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pc/frame.h"

namespace web {

// Hands a frame to the page, to be shown once the sound has played up to
// sample frame `due`. `show_frame` is the show's frame number, 0 outside it.
void post_frame(const pc::Frame& frame, std::uint64_t show_frame, std::uint64_t due);

// Text the BIOS printed, to be mirrored once the sound has played up to `due`.
void post_text(const std::string& text, std::uint64_t due);

// Sound for the worklet, at the rate last set; sample frames are counted from
// the start of the run.
void write_sound(const std::int16_t* left_right, std::size_t frames);
// The sound that follows comes at a new rate: waits until what is queued has
// played, then tells the page, which opens its audio at that rate.
void set_sound_rate(std::int64_t rate_numerator, std::int64_t rate_denominator);
// Waits until no more than `most_queued` sample frames wait to be played, or
// the user stops the run. While the page plays no sound, the wall clock plays
// them.
void wait_for_sound_queue(std::size_t most_queued);

// The next byte for the PC's keyboard that the page sent, or -1.
int take_key_byte();
// The user has asked the page to end the run (Ctrl+F9).
bool stop_requested();

// Milliseconds on the wall clock.
double wall_ms();

// The run has ended, as `end` says ("finished", "stopped" or "keys_ran_out"):
// `frames` maps show frame numbers to frame hashes and `sound` is the sound
// hash (a JSON object and a string of hex digits), reported by the page once
// the sound up to `due` has played.
void post_done(const std::string& end, const std::string& frames, const std::string& sound,
               std::uint64_t due);

}  // namespace web
