/*
 * Samples curves of key colours into consecutive palette entries. Runs are handed out in call
 * order from `used`, which also bounds the search in nearest, so unfilled entries cannot match.
 */
#include "palette.h"

#include <stdexcept>

#include "nearest_colour.h"

Colour Ramp::at(double t) const {
    t = clamp01(t);
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            double span = keys[i].t - keys[i - 1].t;
            double f = span > 0 ? (t - keys[i - 1].t) / span : 1.0;
            return mix(keys[i - 1].colour, keys[i].colour, f);
        }
    }
    return keys.back().colour;
}

int Palette::add_ramp(int count, std::vector<RampKey> keys, bool dithered) {
    // Checked before anything is written, so a refused ramp leaves the palette unchanged.
    if (used + count > 256) throw std::runtime_error("palette overflow");
    Ramp r{used, count, std::move(keys), dithered};
    for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 puts the first and last entries on the end keys; a single entry
        // takes t = 0.
        Colour c = clamp63(r.at(count > 1 ? double(i) / (count - 1) : 0.0));
        dac[static_cast<size_t>(used + i)] = {static_cast<uint8_t>(std::lround(c.r)),
                                              static_cast<uint8_t>(std::lround(c.g)),
                                              static_cast<uint8_t>(std::lround(c.b))};
    }
    used += count;
    ramps.push_back(std::move(r));
    return static_cast<int>(ramps.size()) - 1;
}

int Palette::nearest(Colour c) const {
    return nearest_colour(dac, 0, used - 1, c.r, c.g, c.b);
}
