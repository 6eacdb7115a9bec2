// The browser's side of a run, as the worker that runs the PC reaches it
// (worker.js): pictures out to the page, sound out to the audio worklet
// through a ring in shared memory, keys in from the page, and the clock that
// the played sound makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "host/outputs/palette_colours.h"
#include "host/run/front_end_keys.h"
#include "pc/frame.h"

namespace web {

// Hands a frame to the page to show now, with its palette and the name its
// screenshot takes. `show_frame` is the show's frame
// number, 0 outside it; `due`, the sample frame it was due at (what the page
// measures its timing by).
void post_frame(const pc::Frame& frame, std::uint64_t show_frame, std::uint64_t due,
                const std::string& screenshot_name);

// Hands text that the BIOS printed to the page, to mirror now.
void post_text(const std::string& text);

// The ring's size, in sample frames.
std::size_t sound_ring_frames();
// Sound for the worklet, at the rate last set, into room that the ring has.
void write_sound(const std::int16_t* left_right, std::size_t frames);
// The sound that follows comes at a new rate (what was queued has played):
// the page opens its audio at that rate.
void set_sound_rate(std::int64_t rate_numerator, std::int64_t rate_denominator);
// The sample frames played since the start of the run. While the page plays
// no sound, the wall clock plays them.
std::uint64_t sound_played();
// The sample frames the page's audio takes at a time; 0 while none plays.
std::size_t audio_pull_frames();
// The page's audio's latency as the browser reports it, in microseconds.
std::int64_t audio_latency_us();
// Waits a few milliseconds, or less if the page or the worklet has news.
void wait_a_moment();

// The next key event the page sent, with what it typed on the user's layout.
std::optional<host::TypedKeyEvent> take_key_event();
// Tells the page how many key events have reached the PC, and whether a
// program waits for a key now.
void tell_keyboard(std::uint32_t keys_reached, bool program_waits);
// The user has asked the page to end the run (Ctrl+F9).
bool stop_requested();

// Milliseconds on the wall clock.
double wall_ms();

// The run has ended, as `end` says ("finished", "stopped" or "keys_ran_out"):
// `frames` maps show frame numbers to frame hashes and `sound` is the sound
// hash (a JSON object and a string of hex digits).
void post_done(const std::string& end, const std::string& frames, const std::string& sound);

}  // namespace web
