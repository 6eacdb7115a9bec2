/*
 * Scales an indexed frame one plane at a time, into YUV 4:2:0 planes or interleaved RGB. For each
 * plane a 256-entry table turns palette indices into bytes, scale_across widens each distinct
 * source line, and scale_plane_rows blends pairs of those lines down the picture.
 * SharpYuvScaler::prepare must run for each frame before its bands, since it stores the colour
 * tables, the area and the row numbering that they read. scale_rows changes no member, so bands
 * can share the scaler as long as prepare does not run meanwhile.
 */
#include "host/outputs/sharp_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {
namespace {

// The luma weights of red and blue; green's is what is left.
struct LumaWeights {
    double red, blue;
};
constexpr LumaWeights luma_weights(ColourMatrix matrix) {
    return matrix == ColourMatrix::bt709 ? LumaWeights{0.2126, 0.0722} : LumaWeights{0.299, 0.114};
}

// The difference may be negative, and the shift then rounds down: from 200 to 100 at weight 64,
// (-6400 + 128) >> 8 = -25, giving 175.
inline int blend(int a, int b, int weight) {
    return a + (((b - a) * weight + 128) >> 8);
}

// One source line, its colours looked up, scaled across into `line` (whole
// groups of 16 samples: `line` has room for them). blend(a, b, w) is
// (a (256 - w) + b w + 128) >> 8, which never leaves 16 bits. The loader
// picks the AVX2 build where the CPU has it; every build makes the same bytes.
__attribute__((target_clones("avx2", "default"))) void scale_across(const std::uint8_t* colours,
                                                                    const ColumnTable& table,
                                                                    std::uint8_t* line) {
    if (!table.grouped) {
        for (const ScaleTap& tap : table.taps)
            *line++ = static_cast<std::uint8_t>(
                blend(colours[tap.first], colours[tap.second], tap.weight));
        return;
    }
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    using Words = std::uint16_t __attribute__((vector_size(32)));
    for (const ColumnTable::Group& group : table.groups) {
        Bytes pixels, first, second;
        Words keep, take;
        // Loads 16 bytes even when the base is near the line's end, so the caller keeps 16 spare
        // bytes after the colours; the shuffle indices do not pick them.
        std::memcpy(&pixels, colours + group.base, sizeof pixels);
        std::memcpy(&first, group.first, sizeof first);
        std::memcpy(&second, group.second, sizeof second);
        std::memcpy(&keep, group.keep, sizeof keep);
        std::memcpy(&take, group.take, sizeof take);
        const Words a = __builtin_convertvector(__builtin_shuffle(pixels, first), Words);
        const Words b = __builtin_convertvector(__builtin_shuffle(pixels, second), Words);
        // The lanes are 16 bits wide with no promotion to int; the largest sum, 255 * 256 + 128 =
        // 65408, still fits.
        const Bytes out = __builtin_convertvector((a * keep + b * take + 128) >> 8, Bytes);
        std::memcpy(line, &out, sizeof out);
        line += sizeof out;
    }
}

// Output rows [first, end) of one plane, written from `out` on (the area's
// first row). The distinct source lines that the rows read are scaled across
// once each into `across`; then each row blends two of them, or copies one.
void scale_plane_rows(const pc::Frame& frame, const std::uint8_t* colour,
                      const ColumnTable& columns, const std::vector<ScaleTap>& rows,
                      std::size_t first, std::size_t end, const std::vector<int>& line_of_row,
                      std::vector<std::uint8_t>& across, std::uint8_t* out, int stride) {
    // An empty band has no last row, so rows[end - 1] below must not be reached.
    if (first >= end) return;
    const std::size_t width = columns.taps.size();
    // A line's room: whole groups, and then the source line's colours.
    const std::size_t room = 16 * ((width + 15) / 16);
    const auto source_width = static_cast<std::size_t>(frame.width);
    // The taps' source rows only grow down the picture.
    const int top_row = rows[first].first;
    const int bottom_row = rows[end - 1].second;
    // Lines are numbered from the band's first one, so the scratch holds just this band's lines:
    // numbers 7 to 9 need three.
    const int base_line = line_of_row[static_cast<std::size_t>(top_row)];
    const auto lines =
        static_cast<std::size_t>(line_of_row[static_cast<std::size_t>(bottom_row)] - base_line + 1);
    across.resize(lines * room + source_width + 16);
    // Taken after the resize, which may move the storage.
    std::uint8_t* colours = across.data() + lines * room;
    const auto line_at = [&](int row) {
        return across.data() +
               static_cast<std::size_t>(line_of_row[static_cast<std::size_t>(row)] - base_line) *
                   room;
    };
    for (int r = top_row; r <= bottom_row; ++r) {
        const auto at = static_cast<std::size_t>(r);
        // The band's first row is scaled even if it repeats the row above it, because that row's
        // line is not in this scratch.
        if (r > top_row && line_of_row[at] == line_of_row[at - 1]) continue;  // a repeat
        const std::uint8_t* source = frame.pixels.data() + at * source_width;
        for (std::size_t x = 0; x < source_width; ++x) colours[x] = colour[source[x]];
        scale_across(colours, columns, line_at(r));
    }
    out += static_cast<std::ptrdiff_t>(first) * stride;
    for (std::size_t y = first; y < end; ++y, out += stride) {
        const std::uint8_t* top = line_at(rows[y].first);
        const std::uint8_t* bottom = line_at(rows[y].second);
        const int weight = rows[y].weight;
        // Equal pointers mean that both taps read the same distinct line, so a blend would change
        // nothing.
        if (weight == 0 || top == bottom) {
            std::copy_n(top, width, out);
            continue;
        }
        for (std::size_t x = 0; x < width; ++x)
            out[x] = static_cast<std::uint8_t>(blend(top[x], bottom[x], weight));
    }
}

}  // namespace

// Cuts the taps into groups of 16, each based at the source pixel of its first tap. The taps
// themselves stay, since their count is the line's width and the ungrouped path reads them.
ColumnTable::ColumnTable(std::vector<ScaleTap> column_taps) : taps(std::move(column_taps)) {
    grouped = true;
    for (std::size_t start = 0; start < taps.size(); start += 16) {
        Group group{taps[start].first, {}, {}, {}, {}};
        for (std::size_t i = 0; i < 16; ++i) {
            // Past the line's end: the first pixel again, whole.
            const ScaleTap tap =
                start + i < taps.size() ? taps[start + i] : ScaleTap{group.base, group.base, 0};
            // The shuffle can reach offsets 0 to 15: from base 10, pixel 25 fits and pixel 26 does
            // not.
            if (tap.second - group.base >= 16) grouped = false;
            group.first[i] = static_cast<std::uint8_t>(tap.first - group.base);
            group.second[i] = static_cast<std::uint8_t>(tap.second - group.base);
            // A weight of 0 keeps 256 parts, which needs more than a byte.
            group.keep[i] = static_cast<std::uint16_t>(256 - tap.weight);
            group.take[i] = static_cast<std::uint16_t>(tap.weight);
        }
        groups.push_back(group);
    }
    // One group that does not fit sends the whole line down the single-sample path, so the
    // truncated offsets are dropped unread.
    if (!grouped) groups.clear();
}

// The tap tables follow the sizes alone and are rebuilt when one changes; the area's position, the
// row numbering and the colour tables are renewed for each frame.
void SharpYuvScaler::prepare(const pc::Frame& frame, const Rect& area) {
    if (frame.width != width_ || frame.height != height_ || area.width != area_.width ||
        area.height != area_.height) {
        const IntegerFactors k = sharp_prescale(frame.width, frame.height, area.width, area.height);
        luma_columns_ = ColumnTable(sharp_taps(frame.width, k.x, area.width, 1));
        luma_rows_ = sharp_taps(frame.height, k.y, area.height, 1);
        // Chroma shares luma's prescale factors, so both planes sample the same enlarged picture.
        chroma_columns_ = ColumnTable(sharp_taps(frame.width, k.x, area.width, 2));
        chroma_rows_ = sharp_taps(frame.height, k.y, area.height, 2);
        width_ = frame.width;
        height_ = frame.height;
    }
    area_ = area;
    // Depends on the frame's pixels, so it cannot be kept with the geometry.
    distinct_lines(frame, line_of_row_);
    // Limited range: Y 16..235, Cb and Cr 16..240 around 128.
    const LumaWeights k = luma_weights(matrix_);
    for (int i = 0; i < 256; ++i) {
        const double r = frame.palette[3 * i], g = frame.palette[3 * i + 1],
                     b = frame.palette[3 * i + 2];
        // White gives a luma of 255, hence Y = 16 + 219 = 235, and both differences are 0, hence U
        // = V = 128.
        const double luma = k.red * r + (1 - k.red - k.blue) * g + k.blue * b;
        y_[i] = static_cast<std::uint8_t>(std::lround(16 + 219 * luma / 255));
        // Dividing by 2 * (1 - k.blue) brings the difference to at most 127.5 either way: pure
        // blue in BT.709 gives 236.6 / 1.8556 = 127.5, and so U = 128 + 112 = 240.
        u_[i] = static_cast<std::uint8_t>(
            std::lround(128 + 224 * (b - luma) / (2 * (1 - k.blue)) / 255));
        v_[i] = static_cast<std::uint8_t>(
            std::lround(128 + 224 * (r - luma) / (2 * (1 - k.red)) / 255));
    }
}

// Even bounds make the halved chroma bounds exact, so neighbouring bands meet without a gap or an
// overlap: rows 0..10 and 10..20 become 0..5 and 5..10. The planes are scaled in turn, each
// reusing the scratch.
void SharpYuvScaler::scale_rows(const pc::Frame& frame, int first_row, int end_row,
                                std::uint8_t* const planes[3], const int strides[3],
                                std::vector<std::uint8_t>& scratch) const {
    const auto first = static_cast<std::size_t>(first_row);
    const auto end = static_cast<std::size_t>(end_row);
    scale_plane_rows(frame, y_, luma_columns_, luma_rows_, first, end, line_of_row_, scratch,
                     planes[0] + area_.y * strides[0] + area_.x, strides[0]);
    // The area's offset is halved before the stride is applied: y = 6 starts at chroma row 3.
    scale_plane_rows(frame, u_, chroma_columns_, chroma_rows_, first / 2, end / 2, line_of_row_,
                     scratch, planes[1] + area_.y / 2 * strides[1] + area_.x / 2, strides[1]);
    scale_plane_rows(frame, v_, chroma_columns_, chroma_rows_, first / 2, end / 2, line_of_row_,
                     scratch, planes[2] + area_.y / 2 * strides[2] + area_.x / 2, strides[2]);
}

// Makes one full-size plane for each channel and weaves it into every third byte of the result.
// The row numbering is worked out once, as it depends on the indices and not on the channel.
std::vector<std::uint8_t> sharp_rgb_picture(const pc::Frame& frame, int width, int height) {
    const IntegerFactors k = sharp_prescale(frame.width, frame.height, width, height);
    const ColumnTable columns(sharp_taps(frame.width, k.x, width, 1));
    const std::vector<ScaleTap> rows = sharp_taps(frame.height, k.y, height, 1);
    const auto pixels = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> rgb(3 * pixels), plane(pixels), across;
    std::vector<int> line_of_row;
    distinct_lines(frame, line_of_row);
    for (int channel = 0; channel < 3; ++channel) {
        std::uint8_t colour[256];
        // The palette holds three bytes an entry, so green of colour 2 is byte 3 * 2 + 1 = 7.
        for (int i = 0; i < 256; ++i) colour[i] = frame.palette[3 * i + channel];
        scale_plane_rows(frame, colour, columns, rows, 0, rows.size(), line_of_row, across,
                         plane.data(), width);
        for (std::size_t i = 0; i < pixels; ++i) rgb[3 * i + channel] = plane[i];
    }
    return rgb;
}

}  // namespace host
