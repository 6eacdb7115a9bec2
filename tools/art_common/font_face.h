// A font file opened with FreeType at a fixed pixel size, closed again with the object.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

class FontFace {
  public:
    // An em of pixels_wide by pixels_high pixels; a 0 for either means the other.
    FontFace(const std::string& path, unsigned pixels_wide, unsigned pixels_high);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_Library library() const { return library_; }
    FT_Face face() const { return face_; }

  private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};
