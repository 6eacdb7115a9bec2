/*
 * Smooths the device's pulls into a steady clock. Pulls update the frame counts; a reading adds
 * the wall time since the last reading, corrects it towards those counts and keeps the result for
 * the next.
 */
#include "host/window/device_clock.h"

#include <algorithm>

namespace host {
namespace {

// How long the clock takes to make up a difference to the frames taken.
constexpr pc::Time catch_up_ps = 500'000'000'000;  // 0.5 s

pc::Time ps_between(DeviceClock::Clock::time_point from, DeviceClock::Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count() * 1000;
}

}  // namespace

void DeviceClock::pulled(std::uint64_t frames, Clock::time_point at) {
    // Starts the wall time at the first pull, so the wait before it does not count.
    if (!pulled_) read_at_ = at;
    pulled_ = true;
    taken_before_ += taken_;
    taken_ = frames;
    taken_at_ = at;
}

pc::Time DeviceClock::taken_clock_ps(Clock::time_point at) const {
    const auto played = static_cast<std::uint64_t>(
        pc::ps_to_periods(std::max(ps_between(taken_at_, at), pc::Time{0}), rate_hz_));
    return pc::periods_to_ps(static_cast<std::int64_t>(taken_before_ + std::min(played, taken_)),
                             rate_hz_);
}

pc::Time DeviceClock::now_ps(Clock::time_point at) {
    if (!pulled_) return 0;
    const pc::Time elapsed = std::max(ps_between(read_at_, at), pc::Time{0});
    read_at_ = at;
    const pc::Time taken = taken_clock_ps(at);
    const pc::Time free_running = shown_ps_ + elapsed;
    const pc::Time difference = taken - free_running;
    // After 50 ms, a difference of 10 ms is corrected by a tenth, 1 ms. The product in
    // picoseconds, 5e20, would overflow 64 bits, hence the wide type.
    const pc::Time pulled_towards =
        elapsed >= catch_up_ps
            ? taken
            : free_running +
                  static_cast<pc::Time>(static_cast<pc::Wide>(difference) * elapsed / catch_up_ps);
    const pc::Time all_taken =
        pc::periods_to_ps(static_cast<std::int64_t>(taken_before_ + taken_), rate_hz_);
    shown_ps_ = std::max(shown_ps_, std::min(pulled_towards, all_taken));
    return shown_ps_;
}

void DeviceClock::jump_to(std::uint64_t frame, Clock::time_point at) {
    taken_before_ = frame;
    // With no frames taken since, now_ps() is capped at this frame until the next pull.
    taken_ = 0;
    taken_at_ = at;
    read_at_ = at;
    shown_ps_ = pc::periods_to_ps(static_cast<std::int64_t>(frame), rate_hz_);
}

}  // namespace host
