/*
 * Works out the arithmetic of scaling a frame and writes no output pixels itself. Whole factors
 * come from a search over the pairs that fit; sharp scaling rounds its prescale up and then places
 * each output sample on the prescaled line. Results depend on the arguments alone. Frame sizes and
 * `step` act as divisors, so they must not be zero.
 */
#include "host/outputs/frame_scaling.h"

#include <algorithm>
#include <cmath>

namespace host {

// Starts from the full width and falls back to the full height: 1000 x 600 would need 750 rows, so
// it becomes 800 x 600 at x = 100.
Rect picture_area(int area_width, int area_height) {
    int width = area_width;
    int height = width * 3 / 4;
    if (height > area_height) {
        height = area_height;
        width = height * 4 / 3;
    }
    return {(area_width - width) / 2, (area_height - height) / 2, width, height};
}

IntegerFactors nearest_factors(int frame_width, int frame_height, int area_width, int area_height) {
    // Pixels of this mode are (4 / 3) / (width / height) times as wide as tall.
    const double aspect = 4.0 * frame_height / (3.0 * frame_width);
    const int most_x = std::max(1, area_width / frame_width);
    const int most_y = std::max(1, area_height / frame_height);
    auto error = [&](int x, int y) {
        // The logarithm makes twice too wide as bad as twice too narrow.
        return std::abs(std::log(static_cast<double>(x) / y / aspect));
    };
    double least_error = 1e9;
    for (int y = 1; y <= most_y; ++y)
        for (int x = 1; x <= most_x; ++x) least_error = std::min(least_error, error(x, y));
    // The biggest picture whose shape is about as good as the best shape.
    IntegerFactors best;
    // For 320 x 200 in 1280 x 960 the aspect is 0.833, and 3 x 4 wins with an error of 0.105.
    for (int y = 1; y <= most_y; ++y)
        for (int x = 1; x <= most_x; ++x)
            if (error(x, y) <= least_error + 0.05 && x * y > best.x * best.y) best = {x, y};
    return best;
}

IntegerFactors sharp_prescale(int frame_width, int frame_height, int target_width,
                              int target_height) {
    return {std::max(1, (target_width + frame_width - 1) / frame_width),
            std::max(1, (target_height + frame_height - 1) / frame_height)};
}

std::vector<ScaleTap> sharp_taps(int source, int prescale, int target, int step) {
    const double prescaled = static_cast<double>(source) * prescale;
    const int samples = target / step;
    std::vector<ScaleTap> out(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        // With 200 rows prescaled by 5 to 1000, a target of 960 and a step of 1, sample 4 falls at
        // 4.1875: between repeats 4 and 5, so source rows 0 and 1 with weight 48.
        const double centre = (i + 0.5) * step * prescaled / target - 0.5;
        const double clamped = std::clamp(centre, 0.0, prescaled - 1);
        const int left = static_cast<int>(std::floor(clamped));
        const int right = std::min(left + 1, static_cast<int>(prescaled) - 1);
        const int weight = static_cast<int>(std::lround((clamped - left) * 256));
        out[static_cast<std::size_t>(i)] = {left / prescale, right / prescale, weight};
    }
    return out;
}

void distinct_lines(const pc::Frame& frame, std::vector<int>& line_of_row) {
    const auto width = static_cast<std::size_t>(frame.width);
    line_of_row.resize(static_cast<std::size_t>(frame.height));
    int lines = 0;
    for (int r = 0; r < frame.height; ++r) {
        const std::uint8_t* row = frame.pixels.data() + static_cast<std::size_t>(r) * width;
        const bool repeat = r > 0 && std::equal(row, row + width, row - width);
        line_of_row[static_cast<std::size_t>(r)] = repeat ? lines - 1 : lines++;
    }
}

}  // namespace host
