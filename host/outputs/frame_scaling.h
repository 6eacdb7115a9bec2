// How a frame fills a 4:3 picture: the pixel grid of each video mode is
// stretched to 4:3, either sharply (integer prescale, then a smooth scale) or
// by whole pixels only.
#pragma once

#include <vector>

#include "pc/frame.h"

namespace host {

enum class Scaling { sharp, nearest };

// Who scales the window's picture: the launcher itself into a texture of the
// picture's size (cheap where drawing is in software), SDL's renderer from a
// texture of the frame's size (cheap on a GPU), or whichever suits the
// renderer that SDL picks.
enum class WindowScaler { automatic, own, renderer };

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

// One output sample of a sharp scale along an axis: the two source pixels it
// blends, and the second one's weight out of 256.
struct ScaleTap {
    int first, second;
    int weight;
};
// Sample i of `target` samples, each `step` positions wide, centred where a
// linear scale of the line repeated `prescale` times puts it.
std::vector<ScaleTap> sharp_taps(int source, int prescale, int target, int step);

// For each pixel row of a frame, the index of its line among the distinct
// ones: a row equal to the one above (a mode that shows each pixel row on two
// scan lines, or a flat area) shares that row's line, so a scaler scales it
// across once.
void distinct_lines(const pc::Frame& frame, std::vector<int>& line_of_row);

}  // namespace host
