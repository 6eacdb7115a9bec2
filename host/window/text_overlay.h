// Lines of text over the window's picture, drawn in software with the PC's
// own 8x16 text font: light dots on a dimmed panel in the top left corner.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace host {

class TextOverlay {
  public:
    // `font`: 256 characters of 16 rows, the leftmost dot in bit 7.
    explicit TextOverlay(std::span<const std::uint8_t, 256 * 16> font) : font_(font) {}

    void set_lines(std::vector<std::string> lines) { lines_ = std::move(lines); }
    bool empty() const { return lines_.empty(); }
    const std::vector<std::string>& lines() const { return lines_; }

    // Into 0xXXRRGGBB pixels `width` x `height` with `pitch` bytes a row;
    // returns the panel's size, from the top left corner.
    struct Panel {
        int width = 0;
        int height = 0;
    };
    Panel draw(std::uint32_t* pixels, int width, int height, int pitch) const;

  private:
    std::span<const std::uint8_t, 256 * 16> font_;
    std::vector<std::string> lines_;
};

}  // namespace host
