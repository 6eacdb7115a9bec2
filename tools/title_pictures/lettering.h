// Lettering: text set with FreeType from an outline font into a coverage field over the
// sample grid, and distance fields that shading uses for bevels, outlines and glows.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "canvas.h"

class Font {
  public:
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    FT_Library library() const { return library_; }
    FT_Face face() const { return face_; }

  private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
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
