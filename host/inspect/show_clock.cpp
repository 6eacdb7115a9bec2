/*
 * Finds the show's start and end from the video modes the machine reports, and numbers the
 * retraces between them from 1.
 */
#include "host/inspect/show_clock.h"

namespace host {

ShowClock::ShowClock(pc::Machine& machine) : machine_(machine) {
    machine_.set_mode_listener([this](std::uint8_t mode) {
        // Only the second setting of mode 13h starts the show, at the retrace after the last one
        // seen: after retrace 70, frame 1 is retrace 71.
        if (mode == 0x13 && ++mode_13h_sets_ == 2) first_retrace_ = last_retrace_ + 1;
        if (mode == 0x03 && first_retrace_) ended_ = true;
    });
}

ShowClock::~ShowClock() {
    // The listener holds `this`, so it must be gone before the clock is.
    machine_.set_mode_listener(nullptr);
}

std::optional<ShowPlace> ShowClock::at_retrace(std::uint64_t number) {
    last_retrace_ = number;
    if (!first_retrace_ || ended_ || number < *first_retrace_) return std::nullopt;
    const std::uint64_t show_frame = number - *first_retrace_ + 1;
    return ShowPlace{show_frame, "", show_frame};
}

}  // namespace host
