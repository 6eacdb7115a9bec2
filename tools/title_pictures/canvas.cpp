/*
 * Turns a shader into indexed pixels. For each pixel the shader is called sixteen times, its
 * colours are clamped into one reused buffer, and the buffer is reduced to a single palette index.
 * The samples' ramp tags choose the route: pixels whose samples agree on a dithered ramp can step
 * along it, the rest take the palette colour nearest their average.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

#include "ordered_dither.h"

double Field::sample(double u, double v) const {
    // Picks the containing sample without interpolation: u = 10.3 gives column 41, and positions
    // off the screen take the edge sample.
    int sx = std::clamp(int(std::floor(u / kSampleDx)), 0, kSamplesWide - 1);
    int sy = std::clamp(int(std::floor(v / kSampleDy)), 0, kSamplesHigh - 1);
    return at(sx, sy);
}

namespace {

uint8_t reduce_pixel(const Palette& palette, const std::vector<Sample>& samples, int px, int py) {
    Colour sum;
    int ramp = samples.front().ramp;
    double t_min = samples.front().t, t_max = t_min, t_sum = 0;
    for (const Sample& s : samples) {
        sum = sum + s.colour;
        // -1 is sticky: once two samples disagree, no later one can restore a ramp.
        if (s.ramp != ramp) ramp = -1;
        t_min = std::min(t_min, s.t);
        t_max = std::max(t_max, s.t);
        t_sum += s.t;
    }
    double n = double(samples.size());
    if (ramp >= 0 && palette.ramp(ramp).dithered) {
        const Ramp& r = palette.ramp(ramp);
        double pos = t_sum / n * (r.count - 1);
        // A wide spread means an edge crosses the pixel. On 40 entries a t range of 0.03 spans
        // 1.17 steps and is dithered, 0.04 spans 1.56 and is not.
        if ((t_max - t_min) * (r.count - 1) < 1.5) {
            return static_cast<uint8_t>(r.first + dithered_step(pos, px, py, r.count));
        }
    }
    return static_cast<uint8_t>(palette.nearest(sum * (1.0 / n)));
}

}  // namespace

std::vector<uint8_t> render_picture(const Palette& palette, const Shader& shade) {
    std::vector<uint8_t> pixels(size_t(kPixelsWide) * kPixelsHigh);
    std::vector<Sample> samples(kSubsamples * kSubsamples);
    for (int py = 0; py < kPixelsHigh; ++py) {
        for (int px = 0; px < kPixelsWide; ++px) {
            for (int j = 0; j < kSubsamples; ++j) {
                for (int i = 0; i < kSubsamples; ++i) {
                    int sx = px * kSubsamples + i, sy = py * kSubsamples + j;
                    Sample s = shade(sample_u(sx), sample_v(sy), sx, sy);
                    s.colour = clamp63(s.colour);
                    samples[size_t(j * kSubsamples + i)] = s;
                }
            }
            pixels[size_t(py) * kPixelsWide + size_t(px)] = reduce_pixel(palette, samples, px, py);
        }
    }
    return pixels;
}
