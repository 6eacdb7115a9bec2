/*
 * Picks frames in retrace(), confirms the pick in wants_frame(), and posts the picture from
 * frame() unless it repeats the last one.
 */
#include "web/page_pictures.h"

#include "web/browser.h"

namespace web {
namespace {

constexpr double fast_picture_interval_ms = 100;

}  // namespace

void PagePictures::retrace(std::uint64_t number, pc::Time) {
    if (sound_ != nullptr || numbering_.frames_of_show()) {
        chosen_ = number;
        return;
    }
    const double now = wall_ms();
    // All ones means nothing is chosen yet, so the first retrace is taken whatever the clock says.
    if (chosen_ != ~std::uint64_t{0} && now - last_chosen_ms_ < fast_picture_interval_ms) return;
    last_chosen_ms_ = now;
    chosen_ = number;
}

bool PagePictures::wants_frame(std::uint64_t number) const {
    return number == chosen_;
}

void PagePictures::frame(const pc::Frame& frame) {
    if (frame.width == last_.width && frame.height == last_.height &&
        frame.palette == last_.palette && frame.pixels == last_.pixels)
        return;
    last_ = frame;
    // tag() must already have run for this frame, or it goes out with show frame 0.
    post_frame(frame, frame.number == tagged_ ? show_frame_ : 0,
               sound_ != nullptr ? sound_->sample_frame_at(frame.time) : 0);
}

}  // namespace web
