// Scales an indexed frame into a YUV 4:2:0 picture the way the window shows
// it: every source pixel first repeated a whole number of times, then a
// linear scale to the target. The tables for a geometry are kept, so a frame
// costs one blend of four colours per output sample, sixteen samples at a
// time. A frame is scaled in bands of rows, which several threads may scale
// at once.
#pragma once

#include <cstdint>
#include <vector>

#include "host/outputs/frame_scaling.h"
#include "pc/frame.h"

namespace host {

// The frame as a person sees it: `width` x `height` RGB pixels, three bytes
// each, scaled the same sharp way.
std::vector<std::uint8_t> sharp_rgb_picture(const pc::Frame& frame, int width, int height);

// How RGB becomes Y, Cb and Cr (limited range): the matrix the recording's
// stream is tagged with.
enum class ColourMatrix { bt601, bt709 };

// The samples across a line, and the same in groups of 16 that each read no
// more than 16 neighbouring source pixels from `base` on, so that one byte
// shuffle fetches both pixels of every sample in a group (an upscale always
// fits; where a downscale does not, the samples go one at a time).
struct ColumnTable {
    explicit ColumnTable(std::vector<ScaleTap> taps = {});
    std::vector<ScaleTap> taps;
    bool grouped = false;
    struct Group {
        int base;
        std::uint8_t first[16], second[16];  // source pixels, from base
        std::uint16_t keep[16], take[16];    // their weights out of 256
    };
    std::vector<Group> groups;
};

class SharpYuvScaler {
  public:
    explicit SharpYuvScaler(ColourMatrix matrix) : matrix_(matrix) {}

    // Takes in a frame's geometry and palette, and the area of the picture
    // that it fills, for the bands that follow.
    void prepare(const pc::Frame& frame, const Rect& area);
    // Writes rows [first_row, end_row) of the area (even numbers) into the
    // three planes (Y full size, U and V halved), with `scratch` for the
    // source lines scaled across; bands with scratches of their own may run
    // at the same time.
    void scale_rows(const pc::Frame& frame, int first_row, int end_row,
                    std::uint8_t* const planes[3], const int strides[3],
                    std::vector<std::uint8_t>& scratch) const;

  private:
    ColourMatrix matrix_;
    Rect area_;
    int width_ = 0, height_ = 0;
    ColumnTable luma_columns_, chroma_columns_;
    std::vector<ScaleTap> luma_rows_, chroma_rows_;
    std::uint8_t y_[256], u_[256], v_[256];
    std::vector<int> line_of_row_;  // each source row's distinct line
};

}  // namespace host
