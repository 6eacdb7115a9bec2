// Lettering: text set with FreeType from an outline font into a coverage field over the
// sample grid, and distance fields that shading uses for bevels, outlines and glows.
#pragma once

#include <string>

#include "canvas.h"
#include "font_face.h"

// Glyphs are loaded at this em size and scaled to the layout by transform.
inline constexpr unsigned kEmPixels = 1000;

class Font : public FontFace {
  public:
    explicit Font(const std::string& path) : FontFace(path, 0, kEmPixels) {}
};

struct TextLayout {
    double em = 40;         // font size in display units
    double shear = 0;       // italic slant: display units of x per unit of height
    double tracking = 0;    // extra space between letters, display units
    double centre_u = 160;  // horizontal centre of the advance box
    double baseline_v = 120;
};

// Advance width of the text in display units.
double text_width(const Font& font, const std::string& text, const TextLayout& layout);

// Coverage 0..1 of the text, anti-aliased by FreeType at sample resolution.
Field set_text(const Font& font, const std::string& text, const TextLayout& layout);

// Display-unit distance from each sample inside the shape (coverage >= 0.5) to the nearest
// sample outside it; 0 outside. outside_distance is the same for the complement.
Field inside_distance(const Field& coverage);
Field outside_distance(const Field& coverage);
