// The banner under the ball: 312x45 pixels of lettering in colour 30 on 0.
#pragma once

#include "png_file.h"

IndexedPicture make_banner();
