// The zooming picture scene on the virtual PC: the zoom
// tables, the shutters, the zoom curve, the picture in the window, the
// palette course and the frame count.
#include "show/zooming_picture/zooming_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "show/show_image.h"
#include "show/video_mode_registers.h"
#include "show/zooming_picture/zoom_geometry.h"
#include "show/zooming_picture/zoom_window.h"
#include "tests/show/scene_rig.h"

namespace {

// The live global block that the scene itself works on, not a copy, so writes through this
// reference change what the scene and later tests find.
SecondZoomingPictureBlock& second_block() {
    return show_image.second_zooming_picture_block;
}
// The picture lives in the first block while the tables that index it live in the second. It is
// read row by row, 256 bytes to a row, so pixel (u, v) is at 256 * v + u.
const std::uint8_t* zoom_picture() {
    return show_image.first_zooming_picture_block.zoom_picture;
}

constexpr int row_bytes = zoom_row_bytes;
constexpr int screen_rows = tweaked_screen_rows;

using show_test::SceneRig;

// Pixel (x, y) of the page at `page`.
std::uint8_t pixel(const SceneRig& rig, std::uint16_t page, int x, int y) {
    // Neighbouring columns lie in different planes: x % 4 picks the plane and x / 4 the byte in
    // the row. Column 211 is byte 52 of its row in plane 3. The cast keeps the sum a 16-bit
    // offset.
    return rig.plane_byte(x % 4, static_cast<std::uint16_t>(page + row_bytes * y + x / 4));
}
// Pixel (x, y) of the window on the page at `page`.
std::uint8_t window_pixel(const SceneRig& rig, std::uint16_t page, int x, int y) {
    return pixel(rig, page, zoom_window_left + x, zoom_window_top + y);
}

// Picture coordinate of window position n at zoom z, worked out the plain way.
int expected_coordinate(int n, int z) {
    // C++ division truncates towards zero, so negative products are negated and rounded up to get
    // a floor. With n = -1 and z = 128 the product is -128, which gives -(383 / 256) = -1 and the
    // coordinate 127. The last step adds 256 before a second remainder because % can leave a
    // negative value.
    const int product = n * z;
    const int floored = product >= 0 ? product / 256 : -((-product + 255) / 256);
    return ((floored + 128) % 256 + 256) % 256;
}

std::int16_t column_entry(int x) {
    // The table is grouped by plane: four runs of 48 entries, one run for each value of x % 4.
    // Column 97 is therefore entry 1 * 48 + 24 = 72.
    return second_block().zoom_column_table[(x % 4) * 48 + x / 4];
}

// ----- The zoom tables ---------------------------------------------------------

class ZoomTablesTest : public testing::Test {
  protected:
    // The scene's run below needs the block as stored.
    void SetUp() override { std::memcpy(&saved_, &second_block(), sizeof saved_); }
    void TearDown() override { std::memcpy(&second_block(), &saved_, sizeof saved_); }

    // build_zoom_tables takes its scale from the block, so the factor must be stored before the
    // call. The results land in the same block, which is why each test saves and restores it.
    static void build(std::int16_t zoom) {
        second_block().zoom_factor = zoom;
        build_zoom_tables();
    }

    SecondZoomingPictureBlock saved_{};
};

TEST_F(ZoomTablesTest, UnscaledShowsThePictureShiftedToItsCentre) {
    // A factor of 256 advances one picture pixel per window pixel. The window's centre is column
    // 96 and row 100 and maps to 128, hence the shifts of 32 and 28. Row entries are already
    // multiplied by the picture's 256-byte row length.
    build(256);
    for (int x = 0; x < zoom_window_columns; ++x) EXPECT_EQ(column_entry(x), (x + 32) % 256) << x;
    for (int y = 0; y < zoom_window_rows; ++y)
        EXPECT_EQ(second_block().zoom_row_table[y], 256 * (y + 28)) << y;
}

TEST_F(ZoomTablesTest, TwiceTheSizeRoundsNegativeProductsDown) {
    // At 128 each picture pixel covers two window pixels. Truncating instead of flooring would
    // turn column 95 into 128 as well, so that 128 would appear three times in a row next to the
    // centre.
    build(128);
    EXPECT_EQ(column_entry(94), 127);
    EXPECT_EQ(column_entry(95), 127);  // floor(-128 / 256) = -1
    EXPECT_EQ(column_entry(96), 128);
    EXPECT_EQ(column_entry(97), 128);
    EXPECT_EQ(second_block().zoom_row_table[99], 256 * 127);
    EXPECT_EQ(second_block().zoom_row_table[100], 256 * 128);
}

TEST_F(ZoomTablesTest, EveryZoomOfTheSceneMatchesTheFlooredScaleAndWraps) {
    // The factors lie on both sides of 256 and include its direct neighbours. The highest ones
    // make the coordinates wrap round the picture.
    for (int zoom : {128, 200, 255, 256, 257, 390, 639, 884}) {
        build(static_cast<std::int16_t>(zoom));
        for (int x = 0; x < zoom_window_columns; ++x)
            ASSERT_EQ(column_entry(x), expected_coordinate(x - window_centre_column, zoom))
                << zoom << " " << x;
        for (int y = 0; y < zoom_window_rows; ++y)
            ASSERT_EQ(second_block().zoom_row_table[y],
                      256 * expected_coordinate(y - window_centre_row, zoom))
                << zoom << " " << y;
        // The centre has n = 0, so no zoom can move it away from picture pixel (128, 128).
        EXPECT_EQ(column_entry(window_centre_column), 128);
        EXPECT_EQ(second_block().zoom_row_table[window_centre_row], 256 * 128);
    }
    // At 639 the window's columns cover nearly two copies side by side.
    build(639);
    // The product -96 * 639 = -61344 floors to -240, and 128 - 240 = -112 wraps to 144. The second
    // check spells this out without the helper, so an error shared with the helper would still
    // show.
    EXPECT_EQ(column_entry(0), expected_coordinate(-96, 639));
    EXPECT_EQ(column_entry(0), (128 - 240 + 256) % 256);
}

// ----- One run of the whole scene -------------------------------------------

struct Seen {
    // Everything here is copied at the retrace, because the scene goes on changing the DAC, the
    // block and video memory afterwards.
    SceneRig::Palette dac;
    std::uint16_t display_start;
    std::int16_t zoom_factor;
    std::int16_t zoom_base;
    std::vector<int> white_rows;  // rows of page 0 whose column 100 is white
    bool bar_intact;              // the bar's rows are colour 252 in both pages
    bool window_as_expected;      // the shown page's window shows the picture at zoom_factor
    std::uint8_t row_65_column_100;
    std::uint8_t centre_pixel;  // the window's centre on the shown page
};

bool bar_intact(const SceneRig& rig) {
    // Both pages are tested, not just the visible one, so damage to the hidden page is noticed
    // before it is shown. Columns 160 to 255 serve as the sample.
    for (std::uint16_t page : zoom_pages)
        for (int y = bar_first_row; y < screen_rows; ++y)
            for (int x = 160; x < 256; ++x)
                if (pixel(rig, page, x, y) != 252) return false;
    return true;
}

bool window_shows_picture(const SceneRig& rig, std::uint16_t page, int zoom) {
    for (int y = 0; y < zoom_window_rows; ++y) {
        const int v = expected_coordinate(y - window_centre_row, zoom);
        // From row 114 down only the first 144 columns are compared, so the lower right corner of
        // the window is left out of the check.
        for (int x = 0; x < (y < 114 ? zoom_window_columns : 144); ++x)
            if (window_pixel(rig, page, x, y) !=
                zoom_picture()[256 * v + expected_coordinate(x - window_centre_column, zoom)])
                return false;
    }
    return true;
}

// Runs the whole scene once and records a Seen at each retrace; the tests then compare those
// records with the expected course. The frames divide into 63 of fade-in, 80 of shutter opening,
// 840 of zoom and 80 of closing, 1063 in all. Some tests also read the block and the rig's video
// memory as the run left them, so the rig stays alive until the suite ends.
class ZoomingPictureSceneTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        const SecondZoomingPictureBlock stored = stored_second_zooming_picture_block();
        // This comparison must come before the run, which changes the block. It also shows whether
        // the table tests put the block back.
        started_fresh_ = std::memcmp(&second_block(), &stored, sizeof stored) == 0;
        // Taken from the stored copy, so the expected colours do not depend on anything the run
        // does to the live block.
        target_ = palette_of(stored.zoom_target_palette);
        rig_ = std::make_unique<SceneRig>(std::nullopt);
        // The hook must be in place before the scene starts, or the first frames would be missing
        // and every frame number would shift. The count n starts at 1, matching frame().
        rig_->on_retrace = [](std::uint64_t n) {
            const SecondZoomingPictureBlock& b = second_block();
            const std::uint16_t display_start = rig_->display_start();
            // The values follow the member order of Seen. The row list and the two flags start
            // empty or false and are filled in below.
            Seen seen{rig_->dac(),
                      display_start,
                      b.zoom_factor,
                      b.zoom_base,
                      {},
                      false,
                      false,
                      pixel(*rig_, 0, 100, 65),
                      window_pixel(*rig_, display_start, window_centre_column, window_centre_row)};
            // The scan reads page 0 whichever page is visible and runs from the top, so white_rows
            // is in ascending order.
            for (int y = 0; y < screen_rows; ++y)
                if (pixel(*rig_, 0, 100, y) == 255) seen.white_rows.push_back(y);
            seen.bar_intact = bar_intact(*rig_);
            // Only frames 144 to 983 are zoom frames. For the others the short circuit skips the
            // costly comparison and the flag stays false.
            const bool zooming = n > 143 && n <= 983;
            seen.window_as_expected =
                zooming && window_shows_picture(*rig_, display_start, b.zoom_factor);
            frames_.push_back(std::move(seen));
        };
        run_zooming_picture();
        scene_frames_ = rig_->frames();
    }
    static void TearDownTestSuite() { rig_.reset(); }

    static SceneRig::Palette palette_of(const std::uint8_t* bytes) {
        SceneRig::Palette p{};
        std::memcpy(p.data(), bytes, p.size());
        return p;
    }

    // Frame n of the scene, counted from 1.
    static const Seen& frame(int n) { return frames_.at(static_cast<std::size_t>(n - 1)); }
    static int zoom_frame(int f) { return 143 + f; }
    // The shift scales the table entry down to rows, and 8 is the line's row when the entry is 0.
    // At k = 8 the scaled entry is 49 and the line is at row 57.
    static int bottom_line(int k) { return (second_block().sine_table[k] >> 7) + 8; }

    static bool started_fresh_;
    static std::unique_ptr<SceneRig> rig_;
    static std::uint64_t scene_frames_;
    static std::vector<Seen> frames_;
    static SceneRig::Palette target_;
};

bool ZoomingPictureSceneTest::started_fresh_ = false;
std::unique_ptr<SceneRig> ZoomingPictureSceneTest::rig_;
std::uint64_t ZoomingPictureSceneTest::scene_frames_ = 0;
std::vector<Seen> ZoomingPictureSceneTest::frames_;
SceneRig::Palette ZoomingPictureSceneTest::target_{};

TEST_F(ZoomingPictureSceneTest, LastsItsFramesAndLeavesTheScreenAsTheNextSceneExpects) {
    ASSERT_TRUE(started_fresh_) << "the scene must start from its stored block";
    EXPECT_EQ(scene_frames_, 1063u);
    EXPECT_EQ(frames_.size(), 1063u);
    EXPECT_EQ(rig_->modes, std::vector<std::uint8_t>{0x13});
    EXPECT_EQ(rig_->display_start(), 0);
    // Each plane holds every fourth column, so a mask left on a single plane would make later
    // writes miss three columns out of four.
    EXPECT_EQ(rig_->registers().sequencer[vga::seq_map_mask], vga::map_mask_all_planes);
    EXPECT_TRUE(std::all_of(rig_->dac().begin(), rig_->dac().end(), [](auto v) { return v == 0; }));
}

TEST_F(ZoomingPictureSceneTest, PaletteFollowsItsCourse) {
    // All components climb by one a frame and stop at their own targets: a target of 20 is reached
    // at frame 20 and then holds.
    for (int n = 1; n <= 63; ++n)
        for (std::size_t i = 0; i < 768; ++i)
            ASSERT_EQ(frame(n).dac[i], std::min<int>(n, target_[i])) << n << " " << i;
    for (int n = 64; n <= 143; ++n) ASSERT_EQ(frame(n).dac, target_) << n;
    EXPECT_TRUE(
        std::all_of(frame(144).dac.begin(), frame(144).dac.end(), [](auto v) { return v == 63; }));
    // The white flash falls by one a frame until each component meets its target. Step 63 brings a
    // zero target to 0, so step 64 changes nothing more.
    for (int step = 1; step <= 64; ++step)
        for (std::size_t i = 0; i < 768; ++i)
            ASSERT_EQ(frame(144 + step).dac[i], std::max<int>(63 - step, target_[i]))
                << step << " " << i;
    for (int n = 208; n <= 920; ++n) ASSERT_EQ(frame(n).dac, target_) << n;
    // Colours 0..127 fade after zoom frames 777..840; the greys and white stay.
    for (int step = 1; step <= 63; ++step)
        for (std::size_t i = 0; i < 768; ++i)
            ASSERT_EQ(frame(920 + step).dac[i],
                      i < 384 ? std::max(0, target_[i] - step) : target_[i])
                << step << " " << i;
    // The closing fades everything; the last 17 frames are black.
    for (int step = 1; step <= 80; ++step)
        for (std::size_t i = 0; i < 768; ++i)
            ASSERT_EQ(frame(983 + step).dac[i], i < 384 ? 0 : std::max(0, target_[i] - step + 1))
                << step << " " << i;
    // The closing fade shows its first change at step 2, since step 1 still has the full target. A
    // component of 63, the DAC's maximum, is thus 0 at step 64, which is frame 1047.
    for (int n = 1047; n <= 1063; ++n)
        EXPECT_TRUE(
            std::all_of(frame(n).dac.begin(), frame(n).dac.end(), [](auto v) { return v == 0; }));
}

TEST_F(ZoomingPictureSceneTest, ZoomCurveSwingsAboutAGrowingBase) {
    // The first zoom frame uses the factor 256 and lies off the curve; the loop therefore starts
    // at 2, where the table adds 6 to 384.
    EXPECT_EQ(frame(zoom_frame(1)).zoom_factor, 256);
    EXPECT_EQ(frame(zoom_frame(2)).zoom_factor, 390);
    for (int f = 2; f <= 840; ++f) {
        // The base stays at 384 up to zoom frame 778 and then grows by 4 a frame, while the table
        // index repeats every 256 frames.
        const int base = 384 + 4 * std::max(0, f - 778);
        ASSERT_EQ(frame(zoom_frame(f)).zoom_factor,
                  base + (second_block().sine_table[(f - 1) % 256] >> 7))
            << f;
    }
    EXPECT_EQ(frame(zoom_frame(778)).zoom_factor,
              384 + (second_block().sine_table[777 % 256] >> 7));
    EXPECT_EQ(frame(zoom_frame(779)).zoom_factor,
              388 + (second_block().sine_table[778 % 256] >> 7));
    // Zoom frame 840 was drawn with a base of 384 + 4 * 62 = 632; the block ends two steps further
    // on, at 640.
    EXPECT_EQ(second_block().zoom_base, 384 + 4 * 64);
}

TEST_F(ZoomingPictureSceneTest, EveryZoomFrameShowsThePageJustDrawn) {
    for (int f = 1; f <= 840; ++f) {
        const Seen& seen = frame(zoom_frame(f));
        // Odd zoom frames show the right page and even ones the left. The window is compared using
        // the factor recorded at the same retrace, so a page shown with another frame's factor
        // would fail.
        ASSERT_EQ(seen.display_start, f % 2 == 1 ? zoom_right_page : zoom_left_page) << f;
        ASSERT_TRUE(seen.window_as_expected) << f;
        ASSERT_EQ(seen.centre_pixel, zoom_picture()[128 * 256 + 128]) << f;
        ASSERT_TRUE(seen.bar_intact) << f;
    }
}

TEST_F(ZoomingPictureSceneTest, ShutterOpensDownwardsOvershootsAndSettles) {
    // Frames 64..143 are the steps k = 0..79.
    for (int k = 0; k < shutter_steps; ++k) {
        const Seen& seen = frame(64 + k);
        const int bottom = bottom_line(k);
        std::vector<int> expected;
        // The upper line appears only from step 37, 202 rows above the lower one. It goes into the
        // list first because white_rows runs from top to bottom.
        if (k >= 37) expected.push_back(bottom - 202);
        expected.push_back(bottom);
        ASSERT_EQ(seen.white_rows, expected) << k;
        ASSERT_TRUE(seen.bar_intact) << k;
    }
    EXPECT_EQ(bottom_line(0), 8);
    // The lower line overshoots to row 263 at step 61 and comes back to 246 by the last step.
    EXPECT_EQ(bottom_line(61), 263);
    EXPECT_EQ(bottom_line(79), 246);
    EXPECT_EQ(frame(64 + 37).white_rows.front(), 7);
    EXPECT_EQ(frame(143).white_rows, (std::vector<int>{44, 246}));
}

TEST_F(ZoomingPictureSceneTest, SplitBackgroundAtRow65IsRepaintedOnlyWhileOpening) {
    // k = 8 gives r = 49: the band's background rows 58..65 are split.
    ASSERT_EQ(second_block().sine_table[8] >> 7, 49);
    EXPECT_EQ(frame(64 + 8).row_65_column_100, 254);
    EXPECT_EQ(frame(64 + 9).row_65_column_100, 253);
    // Closing: k = 80 at frame 984, so k = 8 at frame 1056; nothing repaints it.
    EXPECT_EQ(frame(1056).row_65_column_100, 254);
    // After the run both pages still hold the leftover 254 in row 65, while column 79 of the same
    // row is 253.
    EXPECT_EQ(pixel(*rig_, zoom_left_page, 100, 65), 254);
    EXPECT_EQ(pixel(*rig_, zoom_right_page, 211, 65), 254);
    EXPECT_EQ(pixel(*rig_, zoom_right_page, 79, 65), 253);
}

TEST_F(ZoomingPictureSceneTest, ClosingCollapsesTheWindowUpwards) {
    // k = 80 first: bottom line at 244 and top line at 48 over the last picture.
    EXPECT_EQ(frame(984).white_rows, (std::vector<int>{48, 244}));
    // The steps run backwards, so k = 80 is frame 984 and k = 1 is frame 1063. Only the last white
    // row is compared, because the upper line stops following the lower one on the way.
    for (int k = shutter_steps; k >= 1; --k) {
        const Seen& seen = frame(1064 - k);
        ASSERT_EQ(seen.white_rows.back(), bottom_line(k)) << k;
        ASSERT_TRUE(seen.bar_intact) << k;
    }
    // The top band is last drawn at k = 36 (line at row 9) and stays there
    // until the bottom band's interior rows 6..13 pass over it at k = 1.
    EXPECT_EQ(frame(1064 - 36).white_rows.front(), 9);
    EXPECT_EQ(frame(1064 - 2).white_rows, (std::vector<int>{9, 20}));
    EXPECT_EQ(frame(1063).white_rows, (std::vector<int>{14}));
}

}  // namespace
