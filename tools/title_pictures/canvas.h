// The picture is rendered as a grid of sub-samples, 4x4 per mode 13h pixel, addressed in
// display units: the screen is 320 wide and 240 high as the viewer sees it, so one pixel
// is 1 unit wide and 1.2 units tall and a circle of radius r is r units in both directions.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "colour.h"
#include "palette.h"

constexpr int kPixelsWide = 320;
constexpr int kPixelsHigh = 200;
constexpr int kSubsamples = 4;  // per pixel along each axis
constexpr int kSamplesWide = kPixelsWide * kSubsamples;
constexpr int kSamplesHigh = kPixelsHigh * kSubsamples;
constexpr double kPixelAspect = 1.2;  // display height of a pixel over its width
constexpr double kDisplayWide = 320.0;
constexpr double kDisplayHigh = 240.0;
constexpr double kSampleDx = 1.0 / kSubsamples;  // display units per sample
constexpr double kSampleDy = kPixelAspect / kSubsamples;

inline double sample_u(int sx) {
    return (sx + 0.5) * kSampleDx;
}
inline double sample_v(int sy) {
    return (sy + 0.5) * kSampleDy;
}

// One sub-sample: its colour and, when it was taken straight from a ramp, which ramp and
// where on it, so that flat areas can be dithered along the ramp.
struct Sample {
    Colour colour;
    int ramp = -1;
    double t = 0;
};

// A scalar field over the sample grid (coverage masks, distances).
struct Field {
    std::vector<double> values = std::vector<double>(size_t(kSamplesWide) * kSamplesHigh, 0.0);
    double& at(int sx, int sy) { return values[size_t(sy) * kSamplesWide + size_t(sx)]; }
    double at(int sx, int sy) const { return values[size_t(sy) * kSamplesWide + size_t(sx)]; }
    // Clamped lookup at a display position.
    double sample(double u, double v) const;
};

using Shader = std::function<Sample(double u, double v, int sx, int sy)>;

// Renders every sub-sample and reduces each pixel to one palette index.
std::vector<uint8_t> render_picture(const Palette& palette, const Shader& shade);
