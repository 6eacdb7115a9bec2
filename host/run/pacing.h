// How far a front end that plays a run as it happens (the window, the page)
// lets the PC run ahead of what is being heard, or, with no sound, seen, and
// what is being heard.
// While no program waits for a key, by a deep buffer, so that a stall of the
// machine or a busy browser is ridden out. While one waits, just in time, so
// that a key typed is answered at once: with a sound device, by what the
// device takes at a time and a margin for the PC's thread to come round
// before it takes more; by nothing when the wall clock sets the pace.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/time.h"

namespace host {

inline constexpr int default_buffer_ms = 500;

// What the front ends need to know of the sound device that plays the run.
struct SoundDevice {
    pc::Time pull_ps = 0;  // the sound it takes at a time
    // From the moment it takes sound to the moment that sound is heard: what
    // its own buffers, the sound server's and the output still hold before it.
    pc::Time latency_ps = 0;
};

// What is being heard while the device has taken sound up to `taken`, in
// picoseconds of the run (the window) or in its sample frames (the page):
// what it took less its latency, never before the start. A picture is shown
// when the sound of its moment is heard.
constexpr std::int64_t heard(std::int64_t taken, std::int64_t latency) {
    return taken > latency ? taken - latency : 0;
}

struct Pacing {
    pc::Time buffer_ps = pc::Time{default_buffer_ms} * 1'000'000'000;
    std::optional<SoundDevice> device;  // none: the wall clock plays the run

    // How far ahead of the sound (or the wall clock) the PC may be.
    pc::Time lead_ps(bool program_waits) const;
};

}  // namespace host
