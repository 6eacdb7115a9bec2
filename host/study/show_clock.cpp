/*
 * Numbers the show's frames by retraces, from a start worked out once.
 */
#include "host/study/show_clock.h"

#include "host/run/show_place.h"
#include "show/show_parts.h"

namespace host {

std::optional<std::uint64_t> ShowClock::show_frame(const pc::Machine& machine,
                                                   std::uint64_t number) {
    const ShowPlace place = read_show_place(machine);
    if (place.show_frame == 0 || place.part >= show_part_count) return std::nullopt;
    // Retrace 502 naming show frame 3 puts the start at 500; retrace 510 is then frame 11.
    if (!first_retrace_) first_retrace_ = number - (place.show_frame - 1);
    return number - *first_retrace_ + 1;
}

}  // namespace host
