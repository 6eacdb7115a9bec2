// Fitting each video mode's frame into a 4:3 picture.
#include "host/outputs/frame_scaling.h"

#include <gtest/gtest.h>

namespace {

using namespace host;

TEST(FrameScaling, PictureAreaIsTheLargestCentred4To3) {
    // 1920x1080 is wider than 4:3, so the height sets the size: 1080 * 4 / 3 gives 1440, and the
    // 480 columns left over split into 240 on each side.
    const Rect wide = picture_area(1920, 1080);
    EXPECT_EQ(wide.width, 1440);
    EXPECT_EQ(wide.height, 1080);
    EXPECT_EQ(wide.x, 240);
    // Here the width sets the size: 800 * 3 / 4 gives 600, and half of the 400 spare rows goes
    // above the picture.
    const Rect tall = picture_area(800, 1000);
    EXPECT_EQ(tall.width, 800);
    EXPECT_EQ(tall.height, 600);
    EXPECT_EQ(tall.y, 200);
}

TEST(FrameScaling, SharpPrescaleReachesTheTarget) {
    struct Case {
        int w, h, tw, th, kx, ky;
    };
    // Factors round up until the target is covered: 1440 / 320 is 4.5, so 5, and 1080 / 400 is
    // 2.7, so 3. A target smaller than the frame still gives 1.
    const Case cases[] = {
        {320, 400, 1440, 1080, 5, 3},  // mode 13h, scan lines doubled
        {320, 564, 1440, 1080, 5, 2},  // the 282-row tweak
        {720, 400, 1440, 1080, 2, 3},  // text mode
        {320, 400, 320, 240, 1, 1},
    };
    for (const Case& c : cases) {
        const IntegerFactors k = sharp_prescale(c.w, c.h, c.tw, c.th);
        EXPECT_EQ(k.x, c.kx);
        EXPECT_EQ(k.y, c.ky);
    }
}

TEST(FrameScaling, NearestFactorsFitAndKeepTheShape) {
    struct Case {
        int w, h, aw, ah, kx, ky;
    };
    const Case cases[] = {
        {320, 400, 1920, 1200, 5, 3},  // exactly 4:3 at 1600x1200
        {320, 400, 1280, 960, 3, 2},
        {720, 400, 1920, 1080, 2, 2},
        {320, 400, 200, 200, 1, 1},  // never below one pixel
    };
    for (const Case& c : cases) {
        const IntegerFactors k = nearest_factors(c.w, c.h, c.aw, c.ah);
        EXPECT_EQ(k.x, c.kx) << c.w << "x" << c.h << " in " << c.aw << "x" << c.ah;
        EXPECT_EQ(k.y, c.ky) << c.w << "x" << c.h << " in " << c.aw << "x" << c.ah;
        // The 200x200 area is smaller than its frame, so a factor of 1 overflows it and the bounds
        // cannot hold there.
        if (c.aw >= c.w) {
            EXPECT_LE(c.w * k.x, c.aw);
            EXPECT_LE(c.h * k.y, c.ah);
        }
    }
}

}  // namespace
