#include "palette.h"

#include <limits>
#include <stdexcept>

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
    if (used + count > 256) throw std::runtime_error("palette overflow");
    Ramp r{used, count, std::move(keys), dithered};
    for (int i = 0; i < count; ++i) {
        Colour c = clamp63(r.at(count > 1 ? double(i) / (count - 1) : 0.0));
        dac[static_cast<size_t>(used + i)] = {static_cast<uint8_t>(std::lround(c.r)),
                                              static_cast<uint8_t>(std::lround(c.g)),
                                              static_cast<uint8_t>(std::lround(c.b))};
    }
    used += count;
    ramps.push_back(std::move(r));
    return static_cast<int>(ramps.size()) - 1;
}

Colour Palette::entry(int index) const {
    const auto& e = dac[static_cast<size_t>(index)];
    return {double(e[0]), double(e[1]), double(e[2])};
}

int Palette::nearest(Colour c) const {
    // Green weighs most, blue least, roughly as the eye does.
    int best = 0;
    double best_d = std::numeric_limits<double>::max();
    for (int i = 0; i < used; ++i) {
        Colour d = entry(i) - c;
        double dist = 3 * d.r * d.r + 4 * d.g * d.g + 2 * d.b * d.b;
        if (dist < best_d) {
            best_d = dist;
            best = i;
        }
    }
    return best;
}
