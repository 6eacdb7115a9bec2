/*
 * Scans the range once and keeps the entry with the smallest weighted squared distance; no root is
 * taken, since only the order matters.
 */
#include "nearest_colour.h"

#include <limits>

int nearest_colour(const DacPalette& palette, int first, int last, double red, double green,
                   double blue) {
    // Returned unchanged when last is below first.
    int best = first;
    double best_distance = std::numeric_limits<double>::max();
    for (int i = first; i <= last; ++i) {
        const DacColour& e = palette[static_cast<std::size_t>(i)];
        const double dr = e[0] - red, dg = e[1] - green, db = e[2] - blue;
        const double distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}
