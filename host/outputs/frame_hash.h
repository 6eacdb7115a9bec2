// A stable 64-bit fingerprint of a frame (geometry, pixels and palette), and
// a sink that keeps one per frame, for tests that compare runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/frame.h"

namespace host {

// FNV-1a, a word at a step in sixteen interleaved chains, over width and height (32-bit
// little-endian each), the pixels and the 768 palette bytes. The same frame gives the same
// value on every run.
std::uint64_t frame_hash(const pc::Frame& frame);

// A hash as the golden file writes it: 16 lower-case hex digits.
std::string hash_digits(std::uint64_t hash);

struct FrameFingerprint {
    std::uint64_t number = 0;
    pc::Time time = 0;
    int width = 0;
    int height = 0;
    std::uint64_t hash = 0;
};

class FrameHashSink final : public pc::FrameSink {
  public:
    void frame(const pc::Frame& frame) override;
    const std::vector<FrameFingerprint>& fingerprints() const { return fingerprints_; }

  private:
    std::vector<FrameFingerprint> fingerprints_;
};

}  // namespace host
