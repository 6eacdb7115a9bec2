// The bouncing logo scene's target palette: black, the logo's ramps (red to
// orange, greens, dark blue to cyan, grey), the four panel shades and white.
#pragma once

#include "indexed_png.h"

inline constexpr int fire_first = 1, fire_last = 5;      // dark red to orange
inline constexpr int green_first = 6, green_last = 12;   // not used by the logo
inline constexpr int water_first = 13, water_last = 23;  // dark blue to cyan
inline constexpr int grey_first = 24, grey_last = 31;    // (20,20,20) to (60,60,60)
inline constexpr int panel_background = 32, panel_upper_left = 33, panel_main = 34,
                     panel_overlap = 35;
inline constexpr int text_ink = 255;

DacPalette logo_palette();
