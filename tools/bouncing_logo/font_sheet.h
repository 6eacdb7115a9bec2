// The panel text's font: 60 cells of 16 x 30 pixels on a 320 x 94 sheet, ink
// 255 on 0, and the glyph map that says which cell holds which character.
#pragma once

#include <string>

#include "indexed_png.h"
#include "outline_text.h"

inline constexpr int sheet_width = 320, sheet_height = 94;
inline constexpr int cell_width = 16, cell_height = 30;

IndexedPicture make_font_sheet(const OutlineFont& font);

// Lines "<character> <cell row> <cell column>", the space written as "space".
std::string font_glyph_map();
