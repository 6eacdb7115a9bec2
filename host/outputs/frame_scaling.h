// How a frame fills a 4:3 picture: the pixel grid of each video mode is
// stretched to 4:3, either sharply (integer prescale, then a smooth scale) or
// by whole pixels only.
#pragma once

namespace host {

enum class Scaling { sharp, nearest };

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The largest 4:3 rectangle centred in an area.
Rect picture_area(int area_width, int area_height);

// Whole-pixel factors per axis for a frame in an area: the closest to 4:3
// that fits (at least 1 x 1).
struct IntegerFactors {
    int x = 1, y = 1;
};
IntegerFactors nearest_factors(int frame_width, int frame_height, int area_width, int area_height);

// The integer prescale before a smooth scale down to `target`: the smallest
// factors that reach the target size on each axis.
IntegerFactors sharp_prescale(int frame_width, int frame_height, int target_width,
                              int target_height);

}  // namespace host
