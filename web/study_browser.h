// The inspector's calls from C++ into the worker's JS (worker.js, its
// `krvWorker.inspector`): a held frame and a seek's progress out to the
// page, the page's next command in through shared memory of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/outputs/palette_colours.h"
#include "pc/frame.h"

namespace web {

// The show's facts (show_facts.h) for the page, before a run.
void post_show_facts(const std::string& json);

// A seek has come to show frame `show_frame` (0 before the show) on its way to `target`.
void post_seek_progress(std::uint64_t show_frame, std::uint64_t target);

// The run holds at `frame`: its colours in the canvas's layout, its
// screenshot's name, video memory's four planes (plane 0 first), the moment
// as launcher --inspect writes it, and the frame's hash.
void post_held(const pc::Frame& frame, const host::Colours& colours,
               const std::string& screenshot_name, std::span<const std::uint8_t> planes,
               const std::string& moment_json, const std::string& frame_hash);

struct InspectorCommand {
    bool play = false;             // go on in real time from the held frame
    std::uint64_t show_frame = 0;  // else: hold again at this show frame
};

// Waits, using no time, for the page's next command; play when the run is to stop.
InspectorCommand wait_for_command();

}  // namespace web
