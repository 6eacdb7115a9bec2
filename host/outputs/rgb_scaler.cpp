/*
 * Turns palette indices into 32-bit pixels through cached tables of taps. scale has prepare
 * refresh the tables, marks the source rows that changed, then builds each target row it must
 * write from one or two source lines widened by across. Widening is lazy, so a source line that no
 * rewritten row reads costs nothing. The tables, the widened lines and a copy of the previous
 * frame live in the object, and the bands that scale returns are overwritten by its next call.
 */
#include "host/outputs/rgb_scaler.h"

#include <algorithm>

namespace host {
namespace {

// Runs of up to this many samples are stored whole, with no count to loop
// over; a line of across_ has room for the run that overshoots its end.
constexpr int short_run = 4;

// The outer two colour bytes, then the middle one, each weighed in its own
// lanes of one word (red and blue in either layout); alpha stays opaque.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    // The two parts sum to 256, so a channel peaks at 255 * 256 + 128 = 65408, below 65536, and
    // cannot carry into its neighbour. This needs a weight within 0..256.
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
    // With parts that sum to 256, equal bytes come through unchanged: (255 * 256 + 128) >> 8 =
    // 255, which is what preserves alpha.
    const auto keep = static_cast<std::uint16_t>(256 - weight);
    const auto w = static_cast<std::uint16_t>(weight);
    for (std::size_t i = 0; i < 4 * pixels; ++i)
        o[i] = static_cast<std::uint8_t>((a[i] * keep + b[i] * w + 128) >> 8);
}

}  // namespace

bool RgbScaler::prepare(const pc::Frame& frame, IntegerFactors prescale, int width, int height) {
    // The taps depend on sizes and factors alone, so a new palette or new pixels do not rebuild
    // them.
    if (frame.width == frame_width_ && frame.height == frame_height_ && width == width_ &&
        height == height_ && prescale.x == prescale_.x && prescale.y == prescale_.y)
        return true;
    runs_.clear();
    for (ScaleTap c : sharp_taps(frame.width, prescale.x, width, 1)) {
        // Most samples fall inside one source pixel's repeats: nothing to blend.
        if (c.first == c.second || c.weight == 0) c = {c.first, c.first, 0};
        // Taps {5, 5, 0}, {5, 6, 0} and {5, 6, 90} become a run of two samples of pixel 5, then a
        // blend with a count of one.
        if (!runs_.empty() && c.weight == 0 && runs_.back().tap.weight == 0 &&
            runs_.back().tap.first == c.first)
            ++runs_.back().count;
        else
            runs_.push_back({c, 1});
    }
    rows_ = sharp_taps(frame.height, prescale.y, height, 1);
    frame_width_ = frame.width;
    frame_height_ = frame.height;
    width_ = width;
    height_ = height;
    prescale_ = prescale;
    return false;
}

void RgbScaler::mark_changed_rows(const pc::Frame& frame, bool out_kept) {
    const auto rows = static_cast<std::size_t>(frame.height);
    const auto source_width = static_cast<std::size_t>(frame.width);
    // A new palette can recolour any pixel, so it marks every row changed even where the indices
    // match.
    const bool compare = out_kept && kept_ && last_palette_ == frame.palette &&
                         last_pixels_.size() == frame.pixels.size();
    row_changed_.assign(rows, !compare);
    if (compare)
        for (std::size_t r = 0; r < rows; ++r)
            row_changed_[r] = !std::equal(frame.pixels.begin() + r * source_width,
                                          frame.pixels.begin() + (r + 1) * source_width,
                                          last_pixels_.begin() + r * source_width);
    // Saved after the comparison, and also when there was none, so that the next call compares
    // with this frame.
    last_pixels_ = frame.pixels;
    last_palette_ = frame.palette;
    kept_ = true;
}

const std::uint32_t* RgbScaler::across(const pc::Frame& frame, int row, const Colours& colours) {
    const auto line = static_cast<std::size_t>(line_of_row_[static_cast<std::size_t>(row)]);
    std::uint32_t* const start =
        across_.data() + line * static_cast<std::size_t>(width_ + short_run);
    // Rows that share a line number share the result: the first to ask does the work.
    if (line_ready_[line]) return start;
    line_ready_[line] = true;
    std::uint32_t* out = start;
    const std::uint8_t* source =
        frame.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.width);
    for (const Run& run : runs_) {
        const ScaleTap& c = run.tap;
        const std::uint32_t first = colours[source[c.first]];
        const std::uint32_t colour = c.weight == 0 ? first
                                                   : blend(first, colours[source[c.second]],
                                                           static_cast<std::uint32_t>(c.weight));
        // A run of one writes four pixels but advances by one, and the next run overwrites the
        // other three. This relies on going left to right.
        if (run.count <= short_run) {
            std::fill_n(out, short_run, colour);
            out += run.count;
        } else {
            out = std::fill_n(out, run.count, colour);
        }
    }
    return start;
}

const std::vector<RgbScaler::RowBand>& RgbScaler::scale(const pc::Frame& frame,
                                                        IntegerFactors prescale, int width,
                                                        int height, std::uint32_t* out, int pitch,
                                                        bool out_kept) {
    // A new geometry has new tables, and nothing in `out` to keep.
    out_kept = prepare(frame, prescale, width, height) && out_kept;
    // Called even when nothing in the output is kept, since it also stores the frame for the next
    // call.
    mark_changed_rows(frame, out_kept);
    const Colours colours = palette_colours(frame, layout_);
    const auto w = static_cast<std::size_t>(width);
    distinct_lines(frame, line_of_row_);
    // Sized before the loop: across returns pointers into this storage, and a blend holds two of
    // them at once.
    across_.resize(static_cast<std::size_t>(frame.height) * (w + short_run));
    // The storage still has the previous call's colours, so each line must be made anew.
    line_ready_.assign(static_cast<std::size_t>(frame.height), false);
    written_.clear();
    for (int y = 0; y < height; ++y) {
        const ScaleTap& row = rows_[static_cast<std::size_t>(y)];
        const std::size_t first = static_cast<std::size_t>(row.first);
        const std::size_t second = static_cast<std::size_t>(row.second);
        if (!row_changed_[first] && !row_changed_[second]) continue;
        // Writing rows 0, 1 and 5 gives the bands {0, 2} and {5, 1}.
        if (written_.empty() || written_.back().first + written_.back().count != y)
            written_.push_back({y, 0});
        ++written_.back().count;
        // The pitch counts bytes, so the step is taken on a byte pointer.
        auto* line = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) +
                                                      static_cast<std::ptrdiff_t>(y) * pitch);
        const std::uint32_t* top = across(frame, row.first, colours);
        // Blending a line with itself would give the same line, so a shared line number is a plain
        // copy.
        if (row.weight == 0 || line_of_row_[first] == line_of_row_[second])
            std::copy_n(top, w, line);
        else
            blend_line(top, across(frame, row.second, colours),
                       static_cast<std::uint32_t>(row.weight), w, line);
    }
    return written_;
}

}  // namespace host
