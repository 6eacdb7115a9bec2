/*
 * Holds frames in the order pushed and hands out the one due, counting those dropped or shown
 * late.
 */
#include "host/window/frame_queue.h"

#include <utility>

namespace host {
namespace {

// Before a second frame shows how long a refresh is: the 70 Hz modes'.
constexpr pc::Time first_refresh_ps = pc::picoseconds_per_second / 70;

}  // namespace

void FrameQueue::push(const pc::Frame& frame) {
    const pc::Time refresh = last_pushed_ ? frame.time - *last_pushed_ : first_refresh_ps;
    last_pushed_ = frame.time;
    waiting_.push_back({frame, refresh});
}

std::optional<pc::Frame> FrameQueue::take_due(pc::Time now) {
    if (waiting_.empty() || waiting_.front().frame.time > now) return std::nullopt;
    // Frames due at 10, 24 and 38 ms, asked at 30: the first is dropped and the second shown, not
    // late, since 6 ms is less than its refresh of 14.
    while (waiting_.size() > 1 && waiting_[1].frame.time <= now) {
        waiting_.pop_front();
        ++dropped_;
    }
    Waiting shown = std::move(waiting_.front());
    waiting_.pop_front();
    if (now - shown.frame.time > shown.refresh_ps) ++late_;
    return std::move(shown.frame);
}

// Frames skipped here do not count as dropped.
std::optional<pc::Frame> FrameQueue::take_first(
    const std::function<bool(const pc::Frame&)>& wanted) {
    while (!waiting_.empty() && !wanted(waiting_.front().frame)) waiting_.pop_front();
    if (waiting_.empty()) return std::nullopt;
    pc::Frame frame = std::move(waiting_.front().frame);
    waiting_.pop_front();
    return frame;
}

}  // namespace host
