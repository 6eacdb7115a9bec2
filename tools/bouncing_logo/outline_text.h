// Text set with FreeType from an outline font into a coverage field, with
// separate horizontal and vertical sizes so that letters come out right on a
// screen whose pixels are not square.
#pragma once

#include <string>
#include <vector>

#include "font_face.h"

struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<double> values;  // 0..1, rows top first

    Coverage(int w, int h) : width(w), height(h), values(static_cast<std::size_t>(w * h)) {}
    double at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return values[static_cast<std::size_t>(y * width + x)];
    }
    double& at_inside(int x, int y) { return values[static_cast<std::size_t>(y * width + x)]; }
};

// Outlines are loaded at this em size and scaled to a style by transform.
inline constexpr unsigned reference_ppem = 64;

class OutlineFont : public FontFace {
  public:
    explicit OutlineFont(const std::string& path) : FontFace(path, 0, reference_ppem) {}
};

struct TextStyle {
    double em_x = 16;       // pixels per em, across
    double em_y = 16;       // pixels per em, down
    double shear = 0;       // slant: pixels of x per pixel of height above the baseline
    double tracking = 0;    // extra pixels between letters
    double embolden_x = 0;  // pixels added to each stroke's width
    double embolden_y = 0;  // pixels added to each stroke's height
};

// Advance width of the text in pixels.
double text_advance(const OutlineFont& font, const std::u32string& text, const TextStyle& style);

// Adds the text's anti-aliased coverage, pen starting at (x, baseline_y).
void draw_text(Coverage& field, const OutlineFont& font, const std::u32string& text, double x,
               double baseline_y, const TextStyle& style);
