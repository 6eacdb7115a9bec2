// The logo texture: a 262 x 62 framed banner of the intro's name. Columns 0
// to 260 are the banner, column 261 is the panel colour that fills a scaled
// row past its width.
#pragma once

#include "indexed_png.h"
#include "outline_text.h"

inline constexpr int logo_width = 262, logo_height = 62;
inline constexpr int banner_width = 261;

IndexedPicture make_logo_texture(const OutlineFont& font);
