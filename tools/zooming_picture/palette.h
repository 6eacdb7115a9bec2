// The picture's 79 colours as one ramp per material, each sampled from a curve of key
// colours in 6-bit DAC units. Shaders place a sample on a material's curve; the pixel
// then lands on the ramp with ordered dithering.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct Rgb {
    double r = 0, g = 0, b = 0;
};

enum Material { navy, steel, brass, cream, blued, ruby, material_count };

struct Ramp {
    int first = 0;
    int count = 0;
    std::vector<Rgb> keys;  // evenly spaced along t = 0..1

    Rgb at(double t) const;
};

struct Palette {
    std::array<std::array<std::uint8_t, 3>, 256> dac{};
    std::array<Ramp, material_count> ramps;

    // Ramp entry for position t, dithered by the pixel's place in a 4x4 ordered matrix
    // (its period divides 256, so the picture stays seamless).
    int on_ramp(Material m, double t, int x, int y) const;
    // The nearest of the picture's colours 1..79.
    int nearest(Rgb c) const;
};

inline constexpr int picture_first_colour = 1;
inline constexpr int picture_last_colour = 79;

// The scene's palette: colour 0 black, the picture's ramps in 1..79, and the layout's
// greys and white in 252..255.
Palette make_palette();
