// The ball's surface: a 128x128 map of seas and continents that tiles in both
// directions, in colours 1..29 of the scene palette.
#pragma once

#include "indexed_png.h"

IndexedPicture make_ball_texture();
