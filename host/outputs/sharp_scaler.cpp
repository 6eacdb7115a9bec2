/*
 * Scales palette-indexed frames to a target size, either into YUV planes or into one RGB picture.
 * Both paths build column and row taps, each naming two source positions and a weight, find the
 * frame's distinct lines, and then run the same two-pass scaler once per colour channel with a
 * 256-entry table from index to value. The YUV path keeps its taps between calls until a size
 * changes, but works out its colour tables on each call, since the palette can change from frame
 * to frame.
 */
#include "host/outputs/sharp_scaler.h"

#include <algorithm>
#include <cmath>

namespace host {

void SharpYuvScaler::prepare(const pc::Frame& frame, const Rect& area) {
    if (frame.width != width_ || frame.height != height_ || area.width != area_width_ ||
        area.height != area_height_) {
        // The taps depend on sizes alone, so an area that only moves keeps them. Chroma uses the
        // same prescale factors as luma, with a last argument of 2 for its half-size planes.
        const IntegerFactors k = sharp_prescale(frame.width, frame.height, area.width, area.height);
        luma_columns_ = sharp_taps(frame.width, k.x, area.width, 1);
        luma_rows_ = sharp_taps(frame.height, k.y, area.height, 1);
        chroma_columns_ = sharp_taps(frame.width, k.x, area.width, 2);
        chroma_rows_ = sharp_taps(frame.height, k.y, area.height, 2);
        width_ = frame.width;
        height_ = frame.height;
        area_width_ = area.width;
        area_height_ = area.height;
    }
    // BT.601, limited range, as H.264 players expect by default.
    for (int i = 0; i < 256; ++i) {
        // White (255, 255, 255) gives Y = 16 + 219 = 235 and U = V = 128; black gives 16, 128,
        // 128. Results stay within 16 to 240, so the casts to a byte never wrap.
        const double r = frame.palette[3 * i], g = frame.palette[3 * i + 1],
                     b = frame.palette[3 * i + 2];
        y_[i] = static_cast<std::uint8_t>(
            std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255));
        u_[i] = static_cast<std::uint8_t>(
            std::lround(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255));
        v_[i] = static_cast<std::uint8_t>(
            std::lround(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255));
    }
}

namespace {

// The weight counts 256ths of b, and the 128 rounds to nearest: from 10 to 20 at weight 64 is 10 +
// ((640 + 128) >> 8) = 13.
inline int blend(int a, int b, int weight) {
    return a + (((b - a) * weight + 128) >> 8);
}

// Separable: each distinct source row is scaled across once, then the output
// rows blend two of those; an output row whose two lines are the same is a copy.
template <typename Taps>
void scale_plane(const pc::Frame& frame, const std::uint8_t* colour, const Taps& columns,
                 const Taps& rows, const std::vector<int>& line_of_row,
                 std::vector<std::uint8_t>& across, std::uint8_t* out, int stride) {
    const std::size_t width = columns.size();
    const auto source_width = static_cast<std::size_t>(frame.width);
    // Sized for the worst case of no repeated rows. Lines left over from the previous plane are
    // overwritten before they are read.
    across.resize(static_cast<std::size_t>(frame.height) * width);
    int lines = 0;
    for (int r = 0; r < frame.height; ++r) {
        // Relies on lines being numbered in order of first appearance: a row whose number equals
        // the count so far is new, a lower one is already scaled. With 0, 0, 1, 1 only rows 0 and
        // 2 are scaled.
        if (line_of_row[static_cast<std::size_t>(r)] != lines) continue;  // a repeat
        const std::uint8_t* source =
            frame.pixels.data() + static_cast<std::size_t>(r) * source_width;
        std::uint8_t* line = across.data() + static_cast<std::size_t>(lines++) * width;
        for (std::size_t x = 0; x < width; ++x) {
            const auto& c = columns[x];
            // The lookup comes before the blend because palette indices cannot be averaged, only
            // the colours they stand for.
            line[x] = static_cast<std::uint8_t>(
                blend(colour[source[c.first]], colour[source[c.second]], c.weight));
        }
    }
    for (std::size_t y = 0; y < rows.size(); ++y, out += stride) {
        const int top_line = line_of_row[static_cast<std::size_t>(rows[y].first)];
        const int bottom_line = line_of_row[static_cast<std::size_t>(rows[y].second)];
        const std::uint8_t* top = across.data() + static_cast<std::size_t>(top_line) * width;
        const std::uint8_t* bottom = across.data() + static_cast<std::size_t>(bottom_line) * width;
        const int weight = rows[y].weight;
        if (weight == 0 || top_line == bottom_line) {
            std::copy_n(top, width, out);
            continue;
        }
        for (std::size_t x = 0; x < width; ++x)
            out[x] = static_cast<std::uint8_t>(blend(top[x], bottom[x], weight));
    }
}

}  // namespace

std::vector<std::uint8_t> sharp_rgb_picture(const pc::Frame& frame, int width, int height) {
    const IntegerFactors k = sharp_prescale(frame.width, frame.height, width, height);
    const std::vector<ScaleTap> columns = sharp_taps(frame.width, k.x, width, 1);
    const std::vector<ScaleTap> rows = sharp_taps(frame.height, k.y, height, 1);
    const auto pixels = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> rgb(3 * pixels), plane(pixels), across;
    std::vector<int> line_of_row;
    distinct_lines(frame, line_of_row);
    for (int channel = 0; channel < 3; ++channel) {
        std::uint8_t colour[256];
        for (int i = 0; i < 256; ++i) colour[i] = frame.palette[3 * i + channel];
        // Each pass fills one channel's plane, which is then spread to every third byte of the
        // result.
        scale_plane(frame, colour, columns, rows, line_of_row, across, plane.data(), width);
        for (std::size_t i = 0; i < pixels; ++i) rgb[3 * i + channel] = plane[i];
    }
    return rgb;
}

void SharpYuvScaler::scale(const pc::Frame& frame, const Rect& area, std::uint8_t* const planes[3],
                           const int strides[3]) {
    prepare(frame, area);
    distinct_lines(frame, line_of_row_);
    scale_plane(frame, y_, luma_columns_, luma_rows_, line_of_row_, across_,
                planes[0] + area.y * strides[0] + area.x, strides[0]);
    // The halved origin matches luma only when area.x and area.y are even. For y = 10 the division
    // comes first, so five chroma rows are skipped.
    scale_plane(frame, u_, chroma_columns_, chroma_rows_, line_of_row_, across_,
                planes[1] + area.y / 2 * strides[1] + area.x / 2, strides[1]);
    scale_plane(frame, v_, chroma_columns_, chroma_rows_, line_of_row_, across_,
                planes[2] + area.y / 2 * strides[2] + area.x / 2, strides[2]);
}

}  // namespace host
