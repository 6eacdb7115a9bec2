// Quantising a colour in DAC units to the nearest palette entry.
#pragma once

#include "indexed_png.h"

// The entry of first..last nearest to (red, green, blue), each 0..63; green weighs most
// and blue least, roughly as the eye does. Ties go to the lower entry.
int nearest_colour(const DacPalette& palette, int first, int last, double red, double green,
                   double blue);
