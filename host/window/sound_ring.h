// Stereo frames on their way from the PC thread to the sound device's
// callback: one writer, one reader, no locks. Each side moves only its own
// count; the counts never wrap, so full and empty need no spare slot.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class SoundRing {
  public:
    explicit SoundRing(std::size_t capacity_frames);

    // The writer's side: copies as many frames as fit, returns how many.
    std::size_t write(const std::int16_t* left_right, std::size_t frames);
    // The reader's side: copies up to `frames`, returns how many there were.
    std::size_t read(std::int16_t* left_right, std::size_t frames);

    // While the reader is held (no read can run): the reader's side moves
    // on to frame `frame`, or to all that was written; and frames that
    // nobody will hear are counted as written and read at once.
    void skip_to(std::uint64_t frame);
    void pass_by(std::size_t frames);
    // While the reader is held: empty, with both counts back at 0 (the
    // sound starts again from the beginning).
    void rewind();

    std::size_t queued() const { return written_.load() - read_.load(); }
    std::uint64_t read_count() const { return read_.load(); }
    std::uint64_t written() const { return written_.load(); }

  private:
    // Copies `frames` between the ring at frame `at` and `outside`, in one or two runs.
    template <typename Copy>
    void runs(std::uint64_t at, std::size_t frames, Copy copy) const;

    std::size_t capacity_;
    std::vector<std::int16_t> samples_;
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> read_{0};
};

}  // namespace host
