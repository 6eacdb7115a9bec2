// Colours in the DAC's units: each component 0..63, kept as double while rendering.
#pragma once

#include <algorithm>
#include <cmath>

struct Colour {
    double r = 0, g = 0, b = 0;
};

// Results are not clamped, which lets a caller sum many samples and scale afterwards.
inline Colour operator+(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Colour operator-(Colour a, Colour b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Colour operator*(Colour a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Colour mix(Colour a, Colour b, double t) {
    return a + (b - a) * t;
}
inline Colour clamp63(Colour c) {
    return {std::clamp(c.r, 0.0, 63.0), std::clamp(c.g, 0.0, 63.0), std::clamp(c.b, 0.0, 63.0)};
}
inline double clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}
