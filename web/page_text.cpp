/*
 * Characters gathered between two handovers become one queue entry stamped with a sound position,
 * and entries leave from the front once playback has reached their stamp.
 */
#include "web/page_text.h"

#include "web/browser.h"

namespace web {

void PageText::hand_over(pc::Time now) {
    if (printed_.empty()) return;
    if (sound_ == nullptr)
        post_text(printed_);
    else
        waiting_.push_back({printed_, sound_->sample_frame_at(now)});
    printed_.clear();
}

void PageText::show_due(std::uint64_t heard) {
    while (!waiting_.empty() && waiting_.front().sample_frame <= heard) {
        post_text(waiting_.front().text);
        waiting_.pop_front();
    }
}

}  // namespace web
