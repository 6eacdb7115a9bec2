#include "web/page_pictures.h"

#include "host/outputs/palette_colours.h"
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
    if (frame.number == tagged_) show_frames_[frame.number] = show_frame_;
    if (sound_ == nullptr) {
        post(frame);
        return;
    }
    queue_.push(frame, static_cast<std::int64_t>(sound_->sample_frame_at(frame.time)));
}

void PagePictures::show_due(std::uint64_t played) {
    if (auto due = queue_.take_due(static_cast<std::int64_t>(played))) post(*due);
}

void PagePictures::post(const pc::Frame& frame) {
    // The frames before this one will not be shown.
    const auto tag = show_frames_.find(frame.number);
    const std::uint64_t show_frame = tag == show_frames_.end() ? 0 : tag->second;
    show_frames_.erase(show_frames_.begin(), show_frames_.upper_bound(frame.number));
    post_frame(frame, show_frame, host::palette_colours(frame, host::PixelLayout::rgba_bytes),
               host::screenshot_name(frame.number));
}

}  // namespace web
