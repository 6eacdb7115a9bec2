#include "lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

namespace {

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryCloser>;
using Face = std::unique_ptr<FT_FaceRec_, FaceCloser>;

struct PlacedGlyph {
    int left = 0;
    int top = 0;  // distance of the bitmap's top above the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> bitmap;
};

}  // namespace

Coverage set_text(const std::string& font_path, const std::string& text, int glyph_width_px,
                  int glyph_height_px, int tracking_px) {
    FT_Library raw_library = nullptr;
    if (FT_Init_FreeType(&raw_library) != 0) throw std::runtime_error("FreeType does not start");
    const Library library(raw_library);
    FT_Face raw_face = nullptr;
    if (FT_New_Face(library.get(), font_path.c_str(), 0, &raw_face) != 0)
        throw std::runtime_error("cannot open font " + font_path);
    const Face face(raw_face);
    FT_Set_Pixel_Sizes(face.get(), static_cast<FT_UInt>(glyph_width_px),
                       static_cast<FT_UInt>(glyph_height_px));

    std::vector<PlacedGlyph> glyphs;
    int pen_px = 0;
    FT_UInt previous = 0;
    for (const char c : text) {
        const FT_UInt index = FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(c));
        if (index == 0 && c != ' ') throw std::runtime_error(std::string("font lacks ") + c);
        if (previous != 0) {
            FT_Vector kerning{};
            FT_Get_Kerning(face.get(), previous, index, FT_KERNING_DEFAULT, &kerning);
            pen_px += static_cast<int>(kerning.x >> 6);
        }
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
            throw std::runtime_error(std::string("cannot render ") + c);
        const FT_GlyphSlot slot = face->glyph;
        PlacedGlyph placed{pen_px + slot->bitmap_left,
                           slot->bitmap_top,
                           static_cast<int>(slot->bitmap.width),
                           static_cast<int>(slot->bitmap.rows),
                           {}};
        for (int y = 0; y < placed.rows; ++y) {
            const std::uint8_t* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
            placed.bitmap.insert(placed.bitmap.end(), row, row + placed.width);
        }
        glyphs.push_back(std::move(placed));
        pen_px += static_cast<int>(slot->advance.x >> 6) + tracking_px;
        previous = index;
    }

    int left = INT_MAX, right = INT_MIN, top = INT_MIN, bottom = INT_MAX;
    for (const PlacedGlyph& g : glyphs) {
        if (g.width == 0 || g.rows == 0) continue;
        left = std::min(left, g.left);
        right = std::max(right, g.left + g.width);
        top = std::max(top, g.top);
        bottom = std::min(bottom, g.top - g.rows);
    }
    Coverage coverage{right - left, top - bottom, {}};
    coverage.ink.assign(static_cast<std::size_t>(coverage.width * coverage.height), 0);
    for (const PlacedGlyph& g : glyphs)
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x) {
                std::uint8_t& ink = coverage.ink[static_cast<std::size_t>(
                    (top - g.top + y) * coverage.width + g.left - left + x)];
                ink = std::max(ink, g.bitmap[static_cast<std::size_t>(y * g.width + x)]);
            }
    return coverage;
}
