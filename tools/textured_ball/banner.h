// The banner under the ball: 312x45 pixels of lettering in colour 30 on 0.
#pragma once

#include <string>

#include "indexed_png.h"

// `font`: the file of DejaVu Sans Bold.
IndexedPicture make_banner(const std::string& font);
