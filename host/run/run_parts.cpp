/*
 * Maps run parts to their ids and names, and ids and show positions to run parts. The questions
 * take 0, so the show's parts move up by one: run part 1 reads show_parts[0].
 */
#include "host/run/run_parts.h"

namespace host {

std::string_view run_part_id(RunPart part) {
    if (part == questions_part) return "questions";
    if (part == closing_screen_part) return "closing_screen";
    return show_parts[part - 1].id;
}

std::string_view run_part_name(RunPart part) {
    if (part == questions_part) return "The questions";
    if (part == closing_screen_part) return "The closing screen";
    return show_parts[part - 1].name;
}

std::optional<RunPart> run_part_with_id(std::string_view id) {
    for (RunPart part = 0; part < run_part_count; ++part)
        if (run_part_id(part) == id) return part;
    return std::nullopt;
}

RunPart run_part_at(const ShowPlace& place) {
    // Tested before the frame number, so a place past the last part is the closing screen whatever
    // its frame.
    if (place.part == show_part_count) return closing_screen_part;
    // Before its first frame the show sets up its first part.
    if (place.show_frame == 0) return questions_part;
    return static_cast<RunPart>(place.part + 1);
}

}  // namespace host
