/*
 * Marks the show's first and last frame numbers from the mode switches and the last retrace seen,
 * so both calls must arrive in the order they happened.
 */
#include "host/outputs/show_frames.h"

namespace host {

void ShowFrames::mode_set(std::uint8_t mode) {
    if (mode == 0x13 && ++mode_13h_sets_ == 2) show_start_ = last_number_ + 1;
    if (mode == 0x03 && show_start_ && !show_end_) show_end_ = last_number_;
}

void ShowFrames::retrace(std::uint64_t number, pc::Time) {
    last_number_ = number;
}

bool ShowFrames::wants_frame(std::uint64_t) const {
    return show_start_.has_value() && !show_end_;
}

void ShowFrames::frame(const pc::Frame& frame) {
    // With a start of 101, frame 101 is handed on as 1 and frame 150 as 50.
    if (show_start_ && frame.number >= *show_start_ && !show_end_)
        handler_(frame.number - *show_start_ + 1, frame);
}

std::optional<std::uint64_t> ShowFrames::frames_of_show() const {
    if (!show_start_ || !show_end_) return std::nullopt;
    return *show_end_ - *show_start_ + 1;
}

}  // namespace host
