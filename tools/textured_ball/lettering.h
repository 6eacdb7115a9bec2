// One line of text set with FreeType into a coverage map (0 = paper, 255 = ink).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;  // row by row
};

// Sets `text` in the font at `font_path` with glyphs `glyph_width_px` wide and
// `glyph_height_px` high (em sizes), `tracking_px` extra between letters, and
// crops the result to its ink.
Coverage set_text(const std::string& font_path, const std::string& text, int glyph_width_px,
                  int glyph_height_px, int tracking_px);
