// Scales an indexed frame into a YUV 4:2:0 picture the way the window shows
// it: every source pixel first repeated a whole number of times, then a
// linear scale to the target. The tables for a geometry are kept, so a frame
// costs one blend of four colours per output sample.
#pragma once

#include <cstdint>
#include <vector>

#include "host/outputs/frame_scaling.h"
#include "pc/frame.h"

namespace host {

// The frame as a person sees it: `width` x `height` RGB pixels, three bytes
// each, scaled the same sharp way.
std::vector<std::uint8_t> sharp_rgb_picture(const pc::Frame& frame, int width, int height);

class SharpYuvScaler {
  public:
    // Writes `area` of the three planes (Y full size, U and V halved).
    void scale(const pc::Frame& frame, const Rect& area, std::uint8_t* const planes[3],
               const int strides[3]);

  private:
    void prepare(const pc::Frame& frame, const Rect& area);

    int width_ = 0, height_ = 0, area_width_ = 0, area_height_ = 0;
    std::vector<ScaleTap> luma_columns_, luma_rows_, chroma_columns_, chroma_rows_;
    std::uint8_t y_[256], u_[256], v_[256];
    std::vector<std::uint8_t> across_;  // distinct source rows scaled across
    std::vector<int> line_of_row_;      // each source row's line in across_
};

}  // namespace host
