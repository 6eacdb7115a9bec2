// Scales an indexed frame into 32-bit opaque pixels for the window (XRGB) or
// the page's canvas (RGBA bytes), the way the recording's scaler does: every source pixel repeated
// a whole number of times, then a linear scale to the target (with factors that reach the target
// exactly, whole pixels only). The tables for a geometry are kept: across, the samples of a line
// fall in runs inside one source pixel's repeats (one colour looked up for the run) with a blend
// between runs, and repeated source lines are scaled across once; down, each target pixel costs a
// copy or one blend. Rows that read no changed source row can be left as they are.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/outputs/frame_scaling.h"
#include "host/outputs/palette_colours.h"
#include "pc/frame.h"

namespace host {

class RgbScaler {
  public:
    explicit RgbScaler(PixelLayout layout = PixelLayout::xrgb) : layout_(layout) {}

    // Consecutive target rows.
    struct RowBand {
        int first, count;
    };

    // Writes `width` x `height` pixels, `pitch` bytes a line apart, and
    // returns the bands of rows it wrote. With `out_kept`, `out` holds what
    // this scaler wrote for its last frame: then only the rows that read a
    // source row unlike that frame's are written (a scroller or a few
    // sprites redraw a few bands).
    const std::vector<RowBand>& scale(const pc::Frame& frame, IntegerFactors prescale, int width,
                                      int height, std::uint32_t* out, int pitch,
                                      bool out_kept = false);

  private:
    // The tables for this geometry; true when they were there already.
    bool prepare(const pc::Frame& frame, IntegerFactors prescale, int width, int height);
    // Which source rows differ from the last frame's (all, unless `out_kept`).
    void mark_changed_rows(const pc::Frame& frame, bool out_kept);
    // Source row `row` scaled across, once a frame for each distinct line.
    const std::uint32_t* across(const pc::Frame& frame, int row, const Colours& colours);

    PixelLayout layout_;
    int frame_width_ = 0, frame_height_ = 0, width_ = 0, height_ = 0;
    IntegerFactors prescale_;
    // Across: `count` target pixels of one tap, in order along the line.
    struct Run {
        ScaleTap tap;
        int count;
    };
    std::vector<Run> runs_;
    std::vector<ScaleTap> rows_;
    std::vector<std::uint32_t> across_;  // source lines scaled across
    std::vector<int> line_of_row_;       // the line of across_ for each source line
    std::vector<bool> line_ready_;       // scaled across for this frame
    std::vector<bool> row_changed_;      // source rows unlike the last frame's
    std::vector<RowBand> written_;
    bool kept_ = false;  // the last frame's pixels and palette are kept
    std::vector<std::uint8_t> last_pixels_;
    std::array<std::uint8_t, 768> last_palette_{};
};

}  // namespace host
