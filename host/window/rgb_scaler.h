// Scales an indexed frame into 32-bit XRGB pixels for the window, the way
// the recording's scaler does: every source pixel repeated a whole number of
// times, then a linear scale to the target (with factors that reach the
// target exactly, whole pixels only). The tables for a geometry are kept, so
// a frame costs one blend across per pixel of a source line and one down
// per target pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "host/outputs/frame_scaling.h"
#include "pc/frame.h"

namespace host {

class RgbScaler {
  public:
    // Writes `width` x `height` pixels, `pitch` bytes a line apart.
    void scale(const pc::Frame& frame, IntegerFactors prescale, int width, int height,
               std::uint32_t* out, int pitch);

  private:
    void prepare(const pc::Frame& frame, IntegerFactors prescale, int width, int height);

    int frame_width_ = 0, frame_height_ = 0, width_ = 0, height_ = 0;
    IntegerFactors prescale_;
    std::vector<ScaleTap> columns_, rows_;
    std::vector<std::uint32_t> across_;  // source lines scaled across
    std::vector<int> line_of_row_;       // the line of across_ for each source line
};

}  // namespace host
