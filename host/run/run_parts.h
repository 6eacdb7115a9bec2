// The parts of a run of the intro as a person sees them: the launcher's
// questions, the show's parts (show/show_parts.h) and the closing screen.
// They name chapters and the bounds of a clip. Which part a frame belongs to
// comes from the show position record (host/run/show_place.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/run/show_place.h"
#include "show/show_parts.h"

namespace host {

// 0 the questions, 1 to show_part_count the show's parts, then the closing screen.
using RunPart = std::uint8_t;
inline constexpr RunPart questions_part = 0;
inline constexpr RunPart closing_screen_part = show_part_count + 1;
inline constexpr RunPart run_part_count = show_part_count + 2;

std::string_view run_part_id(RunPart part);    // for the command line
std::string_view run_part_name(RunPart part);  // for people
std::optional<RunPart> run_part_with_id(std::string_view id);

// The part of the frame that a retrace hands out, read in a frame sink:
// the questions until the show's first frame, the closing screen once the
// show is over.
RunPart run_part_at(const ShowPlace& place);

}  // namespace host
