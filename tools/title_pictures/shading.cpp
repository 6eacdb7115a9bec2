/*
 * Computes light for the pictures from plain geometry, with no state kept between calls.
 * bevel_normal turns a distance field into a surface direction, glint draws one star-shaped
 * highlight, and starlight sums the list that make_stars returns, borrowing glint for the
 * brightest stars.
 */
#include "shading.h"

#include <algorithm>
#include <cmath>

Normal bevel_normal(const Field& inside, int sx, int sy, double width) {
    double d = inside.at(sx, sy);
    if (d >= width) return {};
    int x0 = std::max(sx - 1, 0), x1 = std::min(sx + 1, kSamplesWide - 1);
    int y0 = std::max(sy - 1, 0), y1 = std::min(sy + 1, kSamplesHigh - 1);
    // Dividing by the real sample distance keeps the slope right at the border, where a neighbour
    // is clamped and the step is one sample instead of two.
    double gu = (inside.at(x1, sy) - inside.at(x0, sy)) / ((x1 - x0) * kSampleDx);
    double gv = (inside.at(sx, y1) - inside.at(sx, y0)) / ((y1 - y0) * kSampleDy);
    double len = std::hypot(gu, gv);
    if (len < 1e-9) return {};
    gu /= len;
    gv /= len;
    // Quarter-round profile: steep at the rim, flat where it meets the face.
    double x = 1.0 - d / width;
    // Half way in, x = 0.5 gives a slope of 0.58; at the rim the floor avoids division by zero and
    // the cap limits the slope to 5.
    double slope = std::min(x / std::sqrt(std::max(1.0 - x * x, 1e-6)), 5.0);
    Normal n{-slope * gu, -slope * gv, 1.0};
    double n_len = std::sqrt(n.u * n.u + n.v * n.v + 1.0);
    return {n.u / n_len, n.v / n_len, 1.0 / n_len};
}

double glint(double u, double v, double cu, double cv, double size) {
    double du = u - cu, dv = v - cv;
    double core = std::exp(-(du * du + dv * dv) / (0.18 * size * size));
    double across =
        std::exp(-std::abs(dv) / (0.03 * size)) * std::exp(-std::abs(du) / (0.9 * size));
    double down = std::exp(-std::abs(du) / (0.03 * size)) * std::exp(-std::abs(dv) / (0.55 * size));
    double halo = 0.35 * std::exp(-std::sqrt(du * du + dv * dv) / (0.35 * size));
    return std::min(1.0, core + across + down + halo);
}

std::vector<Star> make_stars(int count, double u0, double v0, double u1, double v1, unsigned seed) {
    // A small linear congruential generator keeps the field identical on every run.
    unsigned state = seed;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return double((state >> 8) & 0xFFFF) / 65535.0;
    };
    std::vector<Star> stars;
    for (int i = 0; i < count; ++i) {
        // The order of the next() calls is part of the result: swapping or adding one changes the
        // stars that follow.
        double u = u0 + (u1 - u0) * next();
        double v = v0 + (v1 - v0) * next();
        double b = next();
        double brightness = 0.35 + 0.65 * b * b;
        double radius = 0.35 + 0.5 * brightness * next();
        stars.push_back({u, v, brightness, radius});
    }
    return stars;
}

double starlight(const std::vector<Star>& stars, double u, double v) {
    double light = 0;
    for (const Star& s : stars) {
        double du = u - s.u, dv = v - s.v;
        // At 14 units the widest star disc has vanished and a glint arm adds under 0.03, so little
        // is lost by skipping.
        if (std::abs(du) > 14 || std::abs(dv) > 14) continue;
        light += s.brightness * std::exp(-(du * du + dv * dv) / (2 * s.radius * s.radius));
        if (s.brightness > 0.85) light += 0.6 * glint(u, v, s.u, s.v, 5.0);
    }
    return std::min(light, 1.0);
}
