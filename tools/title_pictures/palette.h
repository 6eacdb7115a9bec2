// A 256-colour palette laid out as named ramps, each a run of entries sampled from a
// piecewise-linear curve through key colours. Renderers evaluate the same curves, so most
// rendered colours lie on a ramp and quantise without loss.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "colour.h"

struct RampKey {
    double t;
    Colour colour;
};

struct Ramp {
    int first = 0;
    int count = 0;
    std::vector<RampKey> keys;  // t ascending from 0 to 1
    bool dithered = false;      // ordered dithering between neighbouring entries

    Colour at(double t) const;
};

struct Palette {
    std::array<std::array<uint8_t, 3>, 256> dac{};  // 0..63 per component
    std::vector<Ramp> ramps;
    int used = 1;  // entry 0 stays black

    // Appends a ramp of `count` entries and returns its id.
    int add_ramp(int count, std::vector<RampKey> keys, bool dithered = false);
    const Ramp& ramp(int id) const { return ramps[static_cast<size_t>(id)]; }
    int nearest(Colour c) const;
};
