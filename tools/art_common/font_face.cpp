/*
 * Opens the first face of a font file with a FreeType library of its own, sets its pixel size, and
 * releases both at the end, the face before its library.
 */
#include "font_face.h"

#include <stdexcept>

FontFace::FontFace(const std::string& path, unsigned pixels_wide, unsigned pixels_high) {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType does not start");
    // A constructor that throws gets no destructor call, so each failure releases what was opened
    // before it.
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
        FT_Done_FreeType(library_);
        throw std::runtime_error("cannot open font " + path);
    }
    if (FT_Set_Pixel_Sizes(face_, pixels_wide, pixels_high) != 0) {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
        throw std::runtime_error("font " + path + " cannot be set at that size");
    }
}

FontFace::~FontFace() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}
