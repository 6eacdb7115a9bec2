// A stable 64-bit fingerprint of everything a sound card produced: FNV-1a over
// its 16-bit samples, little-endian, left and right in turn, for tests that
// compare runs.
#pragma once

#include <cstdint>

#include "pc/sound.h"

namespace host {

class SoundHash final : public pc::SoundSink {
  public:
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t,
                 std::int64_t) override;
    std::uint64_t hash() const { return hash_; }
    std::uint64_t sample_frames() const { return sample_frames_; }

  private:
    std::uint64_t hash_ = 0xCBF29CE484222325;
    std::uint64_t sample_frames_ = 0;
};

}  // namespace host
