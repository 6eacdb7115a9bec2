/*
 * Scales in two passes: each distinct source line is coloured and stretched to the target width
 * once, then every target row is a copy of one stretched line or a blend of two. prepare() has to
 * run first, since both passes index through its tables. The stretched lines sit in a member
 * buffer reused from frame to frame, so one scaler cannot serve two threads at once.
 */
#include "host/window/rgb_scaler.h"

#include <algorithm>

namespace host {
namespace {

// Red and blue, then green, each weighed in its own lanes of one word.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    // The weight is b's share out of 256 and must not exceed 256, or keep wraps around. A channel
    // times 256 still fits below the next lane, and the 0x80 in each lane rounds: 10 and 21 at
    // weight 128 give (1280 + 2688 + 128) >> 8 = 16.
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t red_blue =
        (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight + 0x800080u) >> 8) & 0xFF00FFu;
    const std::uint32_t green =
        (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight + 0x008000u) >> 8) & 0x00FF00u;
    return 0xFF000000u | red_blue | green;
}

// The same blend byte by byte over whole lines, which the compiler turns
// into wide 16-bit arithmetic; the opaque alpha byte stays opaque.
void blend_line(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t weight,
                std::size_t pixels, std::uint32_t* out) {
    const auto* a = reinterpret_cast<const std::uint8_t*>(top);
    const auto* b = reinterpret_cast<const std::uint8_t*>(bottom);
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    const auto keep = static_cast<std::uint16_t>(256 - weight);
    const auto w = static_cast<std::uint16_t>(weight);
    // For alpha the sum is 255 * 256 + 128 = 65408, which shifts back to 255 at any weight.
    for (std::size_t i = 0; i < 4 * pixels; ++i)
        o[i] = static_cast<std::uint8_t>((a[i] * keep + b[i] * w + 128) >> 8);
}

}  // namespace

void RgbScaler::prepare(const pc::Frame& frame, IntegerFactors prescale, int width, int height) {
    if (frame.width == frame_width_ && frame.height == frame_height_ && width == width_ &&
        height == height_ && prescale.x == prescale_.x && prescale.y == prescale_.y)
        return;
    columns_ = sharp_taps(frame.width, prescale.x, width, 1);
    // Row taps keep their weights: scale() compares the stretched lines they lead to, which also
    // spares the blend between two source rows that share a line.
    rows_ = sharp_taps(frame.height, prescale.y, height, 1);
    // Most samples fall inside one source pixel's repeats: nothing to blend.
    for (ScaleTap& c : columns_)
        if (c.first == c.second) c.weight = 0;
    frame_width_ = frame.width;
    frame_height_ = frame.height;
    width_ = width;
    height_ = height;
    prescale_ = prescale;
}

void RgbScaler::scale(const pc::Frame& frame, IntegerFactors prescale, int width, int height,
                      std::uint32_t* out, int pitch) {
    prepare(frame, prescale, width, height);
    std::uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | std::uint32_t{frame.palette[3 * i]} << 16 |
                     std::uint32_t{frame.palette[3 * i + 1]} << 8 | frame.palette[3 * i + 2];
    const auto w = static_cast<std::size_t>(width);
    const auto source_width = static_cast<std::size_t>(frame.width);
    distinct_lines(frame, line_of_row_);
    across_.resize(static_cast<std::size_t>(frame.height) * w);
    int lines = 0;
    for (std::size_t r = 0; r < line_of_row_.size(); ++r) {
        // This relies on lines being numbered in order of first appearance: for 0, 0, 1, 1 only
        // rows 0 and 2 match the count and are stretched.
        if (line_of_row_[r] != lines) continue;  // a repeat
        const std::uint8_t* source = frame.pixels.data() + r * source_width;
        std::uint32_t* line = across_.data() + static_cast<std::size_t>(lines++) * w;
        for (std::size_t x = 0; x < w; ++x) {
            const ScaleTap& c = columns_[x];
            const std::uint32_t first = colours[source[c.first]];
            line[x] = c.weight == 0 ? first
                                    : blend(first, colours[source[c.second]],
                                            static_cast<std::uint32_t>(c.weight));
        }
    }
    for (const ScaleTap& row : rows_) {
        const auto first =
            static_cast<std::size_t>(line_of_row_[static_cast<std::size_t>(row.first)]);
        const auto second =
            static_cast<std::size_t>(line_of_row_[static_cast<std::size_t>(row.second)]);
        const std::uint32_t* top = across_.data() + first * w;
        if (row.weight == 0 || first == second)
            std::copy_n(top, w, out);
        else
            blend_line(top, across_.data() + second * w, static_cast<std::uint32_t>(row.weight), w,
                       out);
        // The pitch is in bytes and may exceed width * 4, so the step is made on a byte pointer.
        out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) + pitch);
    }
}

}  // namespace host
