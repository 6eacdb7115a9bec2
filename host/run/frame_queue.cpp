/*
 * Holds frames in the order of their due readings and counts those skipped and those shown late.
 */
#include "host/run/frame_queue.h"

#include <utility>

namespace host {

void FrameQueue::push(const pc::Frame& frame, std::int64_t due) {
    // The first frame has no refresh to be late by.
    const std::int64_t refresh = last_due_ ? due - *last_due_ : pc::never;
    last_due_ = due;
    waiting_.push_back({frame, due, refresh});
}

std::optional<pc::Frame> FrameQueue::take_due(std::int64_t now) {
    if (waiting_.empty() || waiting_.front().due > now) return std::nullopt;
    // With frames due at 10, 20 and 30 and the clock at 25, the first is dropped, the second is
    // shown and the third waits.
    while (waiting_.size() > 1 && waiting_[1].due <= now) {
        waiting_.pop_front();
        ++dropped_;
    }
    Waiting shown = std::move(waiting_.front());
    waiting_.pop_front();
    // A frame due at 20, 10 after the one before it, is late from 31 on.
    if (now - shown.due > shown.refresh) ++late_;
    return std::move(shown.frame);
}

void FrameQueue::clear() {
    waiting_.clear();
    last_due_.reset();
}

// Frames passed over here count neither as dropped nor as late.
std::optional<pc::Frame> FrameQueue::take_first(
    const std::function<bool(const pc::Frame&)>& wanted) {
    while (!waiting_.empty() && !wanted(waiting_.front().frame)) waiting_.pop_front();
    if (waiting_.empty()) return std::nullopt;
    pc::Frame frame = std::move(waiting_.front().frame);
    waiting_.pop_front();
    return frame;
}

}  // namespace host
