// The recording's scaler: each sample is the sharp scale's blend of its four
// source pixels, whatever the geometry, and bands scaled on several threads
// make the same picture as one.
#include "host/outputs/sharp_scaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "host/outputs/band_threads.h"
#include "tests/support/printed_name.h"

namespace {

using namespace host;

// Weight runs from 0 (all a) to 256 (all b), and adding 128 before the shift rounds to nearest,
// halves upwards. Between 16 and 235 at weight 128 the exact middle is 125.5, and both orders of
// the arguments give 126.
int blend(int a, int b, int weight) {
    return a + (((b - a) * weight + 128) >> 8);
}

// Grey colours, so that luma is the same under any matrix; every second row
// repeats the one above where `doubled`, as in the modes that show a row twice.
pc::Frame grey_frame(int width, int height, bool doubled) {
    pc::Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<std::size_t>(width) * height);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto at = static_cast<std::size_t>(y) * width + x;
            seed = seed * 1103515245 + 12345;
            // The random value comes from the seed's top byte. The seed advances for copied pixels
            // too, so the even rows are the same whether or not rows are doubled. Only odd rows
            // read back by one width, so row 0 never reaches before the buffer.
            frame.pixels[at] =
                doubled && y % 2 ? frame.pixels[at - width] : static_cast<std::uint8_t>(seed >> 24);
        }
    // 97 is odd, so i * 97 modulo 256 gives each index its own grey, and neighbouring indices land
    // far apart: 0, 97, 194, 35.
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) frame.palette[3 * i + c] = static_cast<std::uint8_t>(i * 97);
    return frame;
}

// Planar picture with chroma halved both ways, so width and height must be even for a quarter of
// the luma size to fit. The vectors are declared before the pointers taken from them, and those
// pointers refer to this object's own storage, so a copy would still point into the original.
struct Planes {
    Planes(int plane_width, int plane_height)
        : width(plane_width),
          y(static_cast<std::size_t>(plane_width) * plane_height),
          u(y.size() / 4),
          v(y.size() / 4) {}
    int width;
    std::vector<std::uint8_t> y, u, v;
    std::uint8_t* data[3] = {y.data(), u.data(), v.data()};
    int strides[3] = {width, width / 2, width / 2};
};

struct Geometry {
    int frame_width, frame_height;
    bool doubled;
    int width, height;
};

void PrintTo(const Geometry& g, std::ostream* out) {
    *out << g.frame_width << "x" << g.frame_height << (g.doubled ? " doubled" : "") << " into "
         << g.width << "x" << g.height;
}

class SharpYuvScalerTest : public testing::TestWithParam<Geometry> {};

TEST_P(SharpYuvScalerTest, BlendsTheFourPixelsOfEverySampleInAnyBands) {
    const Geometry& g = GetParam();
    const pc::Frame frame = grey_frame(g.frame_width, g.frame_height, g.doubled);
    const Rect area{0, 0, g.width, g.height};
    const IntegerFactors k = sharp_prescale(frame.width, frame.height, g.width, g.height);
    const auto columns = sharp_taps(frame.width, k.x, g.width, 1);
    const auto rows = sharp_taps(frame.height, k.y, g.height, 1);
    // Expected luma in the 16 to 235 range, read from the first channel since all three are equal:
    // grey 97 gives 16 + 83.3, rounded to 99.
    const auto luma = [&](int x, int y) {
        const int grey =
            frame.palette[3 * frame.pixels[static_cast<std::size_t>(y) * frame.width + x]];
        return static_cast<int>(std::lround(16 + 219.0 * grey / 255));
    };

    SharpYuvScaler scaler(ColourMatrix::bt709);
    scaler.prepare(frame, area);
    Planes whole(g.width, g.height);
    std::vector<std::uint8_t> scratch;
    scaler.scale_rows(frame, 0, g.height, whole.data, whole.strides, scratch);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const ScaleTap& c = columns[static_cast<std::size_t>(x)];
            const ScaleTap& r = rows[static_cast<std::size_t>(y)];
            // The comparison is exact, so the order counts: convert to luma first, then blend
            // across with rounding, then blend down.
            const int top = blend(luma(c.first, r.first), luma(c.second, r.first), c.weight);
            const int bottom = blend(luma(c.first, r.second), luma(c.second, r.second), c.weight);
            ASSERT_EQ(whole.y[static_cast<std::size_t>(y) * g.width + x],
                      blend(top, bottom, r.weight))
                << "at " << x << "," << y;
        }
    EXPECT_EQ(whole.u, std::vector<std::uint8_t>(whole.u.size(), 128)) << "grey has no colour";

    BandThreads threads(3);
    Planes banded(g.width, g.height);
    std::vector<std::vector<std::uint8_t>> scratches(3);
    // Each band starts on an even row, so no two bands share a chroma row. For 958 rows, 319
    // becomes 318, and the last band takes the remaining 322.
    const int band_rows = g.height / 3 & ~1;
    threads.run([&](int band) {
        const int end = band == 2 ? g.height : (band + 1) * band_rows;
        // The bands share the prepared scaler and write separate rows of the same planes, but each
        // needs a scratch buffer of its own.
        scaler.scale_rows(frame, band * band_rows, end, banded.data, banded.strides,
                          scratches[static_cast<std::size_t>(band)]);
    });
    EXPECT_EQ(banded.y, whole.y);
    EXPECT_EQ(banded.u, whole.u);
    EXPECT_EQ(banded.v, whole.v);
}

INSTANTIATE_TEST_SUITE_P(
    Recording, SharpYuvScalerTest,
    testing::Values(Geometry{320, 400, true, 1440, 1080},   // mode 13h
                    Geometry{320, 400, false, 1440, 1080},  // unchained 320x400
                    Geometry{320, 564, true, 1440, 1080},   // the 282-row tweak
                    Geometry{720, 400, false, 1440, 1080},  // text mode
                    Geometry{720, 400, false, 320, 240},    // a downscale: no groups of 16
                    Geometry{320, 400, true, 1278, 958},    // a line's last group cut short
                    Geometry{320, 200, false, 640, 480}),
    test_support::printed_name);

TEST(BandThreads, RunsEveryBandOnceAndPassesOnAFailure) {
    BandThreads threads(4);
    ASSERT_EQ(threads.bands(), 4);
    std::vector<int> runs(4);
    // Each band increments only its own element, so the counts need no lock.
    threads.run([&](int band) { ++runs[static_cast<std::size_t>(band)]; });
    threads.run([&](int band) { ++runs[static_cast<std::size_t>(band)]; });
    EXPECT_EQ(runs, (std::vector<int>{2, 2, 2, 2}));
    EXPECT_THROW(threads.run([](int band) {
        if (band == 3) throw std::runtime_error("band 3 failed");
    }),
                 std::runtime_error);
    // The throwing run touched no counter, so one more run brings each from 2 to 3.
    threads.run([&](int band) { ++runs[static_cast<std::size_t>(band)]; });
    EXPECT_EQ(runs, (std::vector<int>{3, 3, 3, 3})) << "the threads go on after a failure";
}

}  // namespace
