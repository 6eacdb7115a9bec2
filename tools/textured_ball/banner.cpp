#include "banner.h"

#include <algorithm>
#include <array>

#include "lettering.h"
#include "scene_palette.h"

namespace {

constexpr int banner_width = 312;
constexpr int banner_height = 45;
constexpr const char* banner_text = "LATE AGAIN";

// The lettering box inside the banner, in pixels.
constexpr int letters_width = 296;
constexpr int letters_height = 37;
constexpr int tracking_px = 3;

// Set at this many times the banner's resolution, then thresholded, so that
// edges come out clean and the letters' shapes survive the scaling.
constexpr int supersampling = 8;

// Rows of the lettering box left blank: horizontal cuts through the lower
// half that crowd together towards the baseline, a sweep that reads as speed.
constexpr std::array<int, 6> cut_rows = {17, 23, 27, 30, 32, 34};
constexpr std::array<int, 6> cut_heights = {1, 1, 1, 1, 1, 1};

Coverage set_to_fit(const std::string& font, int width_px, int height_px) {
    constexpr int trial_em = 40 * supersampling;
    const Coverage trial =
        set_text(font, banner_text, trial_em, trial_em, tracking_px * supersampling);
    const int em_width = trial_em * width_px * supersampling / trial.width;
    const int em_height = trial_em * height_px * supersampling / trial.height;
    return set_text(font, banner_text, em_width, em_height,
                    tracking_px * supersampling * em_width / trial_em);
}

// Pixel (x, y) is ink where at least half of its samples are.
bool inked(const Coverage& c, int x, int y) {
    int sum = 0;
    int count = 0;
    for (int sy = y * supersampling; sy < (y + 1) * supersampling; ++sy)
        for (int sx = x * supersampling; sx < (x + 1) * supersampling; ++sx) {
            if (sx < c.width && sy < c.height)
                sum += c.ink[static_cast<std::size_t>(sy * c.width + sx)];
            ++count;
        }
    return sum * 2 >= count * 255;
}

bool cut(int row) {
    for (std::size_t i = 0; i < cut_rows.size(); ++i)
        if (row >= cut_rows[i] && row < cut_rows[i] + cut_heights[i]) return true;
    return false;
}

}  // namespace

IndexedPicture make_banner(const std::string& font) {
    IndexedPicture picture{
        banner_width, banner_height,
        std::vector<std::uint8_t>(banner_width * banner_height, banner_background)};
    const Coverage letters = set_to_fit(font, letters_width, letters_height);
    const int width = (letters.width + supersampling - 1) / supersampling;
    const int height = (letters.height + supersampling - 1) / supersampling;
    const int left = (banner_width - width) / 2;
    const int top = (banner_height - height) / 2;
    for (int y = 0; y < height; ++y) {
        if (cut(y)) continue;
        for (int x = 0; x < width; ++x)
            if (inked(letters, x, y))
                picture.pixels[static_cast<std::size_t>((top + y) * banner_width + left + x)] =
                    banner_ink;
    }
    return picture;
}
