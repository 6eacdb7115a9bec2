/*
 * `retrace` chooses a frame number, `wants_frame` confirms it, and `frame` drops repeats, then
 * posts the picture or queues it for `show_due`.
 */
#include "web/page_pictures.h"

#include "host/outputs/screenshot_name.h"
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
    // All ones means nothing chosen yet, so the first retrace always passes. After a choice at
    // 1000 ms, 1099 is skipped and 1100 taken.
    if (chosen_ != ~std::uint64_t{0} && now - last_chosen_ms_ < fast_picture_interval_ms) return;
    last_chosen_ms_ = now;
    chosen_ = number;
}

bool PagePictures::wants_frame(std::uint64_t number) const {
    return number == chosen_;
}

void PagePictures::frame(const pc::Frame& frame) {
    if (pc::same_picture(frame, last_)) return;
    last_ = frame;
    const Tags tags{frame.number == tagged_ ? show_frame_ : 0,
                    sound_ != nullptr ? sound_->sample_frame_at(frame.time) : 0};
    tags_[frame.number] = tags;
    if (sound_ == nullptr) {
        post(frame);
        return;
    }
    queue_.push(frame, static_cast<std::int64_t>(tags.due));
}

void PagePictures::show_due(std::uint64_t heard) {
    if (auto due = queue_.take_due(static_cast<std::int64_t>(heard))) post(*due);
}

void PagePictures::post(const pc::Frame& frame) {
    // Copied first, because the erase takes this frame's entry too: posting 7 from tags 5, 7 and 9
    // leaves only 9.
    const Tags tags = tags_[frame.number];
    // The frames before this one will not be shown.
    tags_.erase(tags_.begin(), tags_.upper_bound(frame.number));
    post_frame(frame, tags.show_frame, tags.due, host::screenshot_name(frame.number));
}

}  // namespace web
