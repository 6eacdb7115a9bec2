// A run to one show frame: the program runs from the start as fast as the
// host computes, with no picture and no sound wanted on the way, and stops
// at that frame's retrace with its picture, its moment and video memory.
// Every run is deterministic, so what it brings back is what a straight run
// shows at that frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/run/run_loop.h"
#include "host/study/moment.h"
#include "pc/frame.h"
#include "pc/machine.h"

namespace host {

struct InspectedFrame {
    Moment moment;
    pc::Frame picture;
    std::vector<std::uint8_t> planes;  // video memory's four planes, plane 0 first
};

struct ShowFrameRun {
    std::optional<InspectedFrame> reached;  // none when the run ended before the frame
    RunOutcome outcome;                     // how it ended: stopped at the frame, or otherwise
};

// Runs `plan` (which has no front end) on a fresh `machine` to show frame
// `show_frame`.
ShowFrameRun run_to_show_frame(pc::Machine& machine, const RunPlan& plan, std::uint64_t show_frame);

}  // namespace host
