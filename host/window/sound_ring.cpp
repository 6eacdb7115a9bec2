/*
 * Passes 16-bit stereo frames through a ring of fixed capacity, with two running totals, frames
 * written and frames read, as the only state besides the samples. The difference of the totals is
 * what is queued, and a total's remainder by the capacity is its slot in the ring. write() and
 * read() cut the request down to what fits or is there, copy through runs(), and only then move
 * their own total.
 */
#include "host/window/sound_ring.h"

#include <algorithm>

namespace host {

SoundRing::SoundRing(std::size_t capacity_frames)
    : capacity_(capacity_frames), samples_(2 * capacity_frames) {}

template <typename Copy>
void SoundRing::runs(std::uint64_t at, std::size_t frames, Copy copy) const {
    // With a capacity of 8, 5 frames at total 14 start in slot 6: 2 go there and the other 3 wrap
    // to slot 0.
    const auto start = static_cast<std::size_t>(at % capacity_);
    const std::size_t first = std::min(frames, capacity_ - start);
    copy(start, 0, first);
    if (first < frames) copy(0, first, frames - first);
}

std::size_t SoundRing::write(const std::int16_t* left_right, std::size_t frames) {
    const std::uint64_t written = written_.load(std::memory_order_relaxed);
    const std::size_t room = capacity_ - static_cast<std::size_t>(written - read_.load());
    const std::size_t n = std::min(frames, room);
    runs(written, n, [&](std::size_t ring, std::size_t outside, std::size_t count) {
        std::copy_n(left_right + 2 * outside, 2 * count, samples_.begin() + 2 * ring);
    });
    // Stored after the copy, so a reader that sees the new total also finds the samples behind it.
    written_.store(written + n);
    return n;
}

std::size_t SoundRing::read(std::int16_t* left_right, std::size_t frames) {
    const std::uint64_t read = read_.load(std::memory_order_relaxed);
    const std::size_t n = std::min(frames, static_cast<std::size_t>(written_.load() - read));
    runs(read, n, [&](std::size_t ring, std::size_t outside, std::size_t count) {
        std::copy_n(samples_.begin() + 2 * ring, 2 * count, left_right + 2 * outside);
    });
    read_.store(read + n);
    return n;
}

void SoundRing::skip_to(std::uint64_t frame) {
    // Clamped to the two totals, so the reader neither goes back nor passes what was written.
    read_.store(std::clamp(frame, read_.load(), written_.load()));
}

void SoundRing::pass_by(std::size_t frames) {
    written_.store(written_.load() + frames);
    read_.store(written_.load());
}

void SoundRing::rewind() {
    read_ = 0;
    written_ = 0;
}

}  // namespace host
