// Shading pieces both pictures share: bevelled surfaces from distance fields, star glints
// and a fixed starfield.
#pragma once

#include "canvas.h"

struct Normal {
    double u = 0, v = 0, z = 1;  // u right, v down, z towards the viewer; unit length
};

// Surface normal of a rounded bevel `width` display units wide, from the inside distance.
Normal bevel_normal(const Field& inside, int sx, int sy, double width);

// Brightness 0..1 of a four-pointed glint centred at (cu, cv).
double glint(double u, double v, double cu, double cv, double size);

struct Star {
    double u, v, brightness, radius;
};
// `count` stars inside the box, the same ones every run.
std::vector<Star> make_stars(int count, double u0, double v0, double u1, double v1, unsigned seed);
// Brightness 0..1 of the starfield at a display position.
double starlight(const std::vector<Star>& stars, double u, double v);
