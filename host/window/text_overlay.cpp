/*
 * Draws the overlay's lines straight into a 32-bit picture, over a panel that it darkens in place.
 * The panel is sized from the longest line and the number of lines, then each of its pixels is
 * mapped back to a dot of the font. Since the darkening reads the pixels already there, drawing
 * twice on the same picture darkens it twice.
 */
#include "host/window/text_overlay.h"

#include <algorithm>

namespace host {
namespace {

constexpr int glyph_width = 8;
constexpr int glyph_height = 16;
constexpr int margin = 4;  // dots around the text
constexpr std::uint32_t text_colour = 0xFFFFFF;
// The panel keeps a quarter of what lies beneath, so the picture shows through.
std::uint32_t dimmed(std::uint32_t pixel) {
    return (pixel >> 2) & 0x3F3F3F;
}

}  // namespace

// A font dot is `scale` pixels wide and high, so that about 80 columns
// fill a window of any width.
TextOverlay::Panel TextOverlay::draw(std::uint32_t* pixels, int width, int height,
                                     int pitch) const {
    if (lines_.empty()) return {};
    // A width of 1280 gives 1 + 1 = 2, so 640 dots or 80 columns of 8; below 960 the scale stays
    // 1.
    const int scale = std::max(1, width / 1280 + (width >= 960 ? 1 : 0));
    std::size_t longest = 0;
    for (const std::string& line : lines_) longest = std::max(longest, line.size());
    const int panel_width =
        std::min(width, (static_cast<int>(longest) * glyph_width + 2 * margin) * scale);
    const int panel_height =
        std::min(height, (static_cast<int>(lines_.size()) * glyph_height + 2 * margin) * scale);
    for (int y = 0; y < panel_height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * pitch);
        // Negative in the top margin, as text_x is in the left one; the test for >= 0 below keeps
        // those pixels plain panel.
        const int text_y = y / scale - margin;
        const std::size_t line = static_cast<std::size_t>(text_y / glyph_height);
        for (int x = 0; x < panel_width; ++x) {
            const int text_x = x / scale - margin;
            bool dot = false;
            if (text_y >= 0 && text_x >= 0 && line < lines_.size()) {
                const std::size_t column = static_cast<std::size_t>(text_x / glyph_width);
                // Lines shorter than the longest one leave plain panel to their right.
                if (column < lines_[line].size()) {
                    const auto character = static_cast<unsigned char>(lines_[line][column]);
                    const std::uint8_t bits =
                        font_[character * glyph_height + text_y % glyph_height];
                    // Bit 7 is the leftmost dot, so column 0 of a glyph shifts by 7 and column 7
                    // by 0.
                    dot = bits >> (7 - text_x % glyph_width) & 1;
                }
            }
            row[x] = dot ? text_colour : dimmed(row[x]);
        }
    }
    return {panel_width, panel_height};
}

}  // namespace host
