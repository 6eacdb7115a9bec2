// The two title pictures: each builds its palette and renders its pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette.h"

struct Picture {
    Palette palette;
    std::vector<uint8_t> pixels;  // 320x200 indices, top row first
};

struct FontFiles {
    std::string sans_bold;
    std::string serif_bold_italic;
};

Picture make_omb_picture(const FontFiles& fonts);
Picture make_late_again_picture(const FontFiles& fonts);
