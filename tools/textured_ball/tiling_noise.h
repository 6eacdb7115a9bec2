// Gradient noise that tiles: the lattice wraps, so the field repeats every
// `cells` lattice steps in both directions.
#pragma once

#include <cstdint>

// Noise in about -1..1 at (x, y), lattice coordinates, repeating every `cells`.
double tiling_noise(double x, double y, int cells, std::uint32_t seed);

// Octaves of tiling noise over a square of `size` pixels, starting at `cells`
// lattice steps across and doubling; each octave has `persistence` times the
// weight of the one before. Repeats every `size` pixels.
double tiling_fractal(double x, double y, int size, int cells, int octaves, double persistence,
                      std::uint32_t seed);
