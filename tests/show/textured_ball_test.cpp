// The textured ball scene on the virtual PC: its tables, where and what
// it draws, the page it shows in each frame, its fades and its frame count.
#include "show/textured_ball/textured_ball.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "show/show_image.h"
#include "show/textured_ball/ball_routines.h"
#include "show/video_mode_registers.h"
#include "tests/show/scene_rig.h"

namespace {

constexpr int screen_width = tweaked_screen_width;
constexpr int screen_rows = tweaked_screen_rows;

using show_test::SceneRig;

// What the screen showed at one retrace: the page, the DAC, and the picture
// with one line per memory row (320 x 282 colour indices).
struct Shown {
    std::uint16_t display_start = 0;
    SceneRig::Palette dac{};
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * screen_width + x)];
    }
    // Table entry (x, y) of the ball area.
    std::uint8_t ball_at(int x, int y) const { return at(ball_area_left + x, ball_area_top + y); }
};

const BallTableBlock& tables() {
    return show_image.ball_table_block;
}
TextureBlock& texture_block() {
    return show_image.texture_block;
}

int u_at(int x, int y) {
    return tables().u_table[y][x];
}
int v_at(int x, int y) {
    return tables().v_table[y][x];
}

// What the ball area shows at table entry (x, y) for the given offsets.
std::uint8_t ball_colour(int x, int y, int u_offset, int v_offset) {
    const int u = (u_at(x, y) + u_offset) & 0x7F;
    const int v = (v_at(x, y) + v_offset) & 0x7F;
    return static_cast<std::uint8_t>(texture_block().ball_texture[v][u] |
                                     texture_block().ball_mask[y][x]);
}

bool colours_0_to_31_black(const SceneRig::Palette& dac) {
    return std::all_of(dac.begin(), dac.begin() + 96, [](std::uint8_t c) { return c == 0; });
}

// One run of the scene for all tests: it rewrites its blocks in place and is
// meant to run once per program start.
class TexturedBallTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        rig_ = std::make_unique<SceneRig>(std::nullopt);
        // A cleared screen must be redrawn: the scene may not rely on the BIOS's zeros.
        rig_->on_mode_set = [](std::uint8_t) { rig_->fill_planes(0xAA); };
        rig_->on_frame = [](std::uint64_t, const pc::Frame& picture) {
            Shown shown{rig_->shown_start(), rig_->dac(), {}};
            // Each memory row shows on two scan lines.
            for (int y = 0; 2 * y < picture.height; ++y) {
                const auto line = picture.pixels.begin() + 2 * y * picture.width;
                shown.pixels.insert(shown.pixels.end(), line, line + picture.width);
            }
            shown_.push_back(std::move(shown));
        };
        run_textured_ball();
        frames_ = rig_->frames();
    }
    static void TearDownTestSuite() { rig_.reset(); }

    // The picture seen at the n-th frame (from 1) of the scene.
    static const Shown& frame(std::size_t n) { return shown_.at(n - 1); }

    // Pixel (x, y) of the page at `start`, from video memory as it is now.
    static std::uint8_t pixel(std::uint16_t start, int x, int y) {
        return rig_->plane_byte(x % 4,
                                static_cast<std::uint16_t>(start + ball_row_bytes * y + x / 4));
    }

    static std::unique_ptr<SceneRig> rig_;
    static std::vector<Shown> shown_;
    static std::uint64_t frames_;
};

std::unique_ptr<SceneRig> TexturedBallTest::rig_;
std::vector<Shown> TexturedBallTest::shown_;
std::uint64_t TexturedBallTest::frames_ = 0;

TEST_F(TexturedBallTest, URowsSpreadTheTextureOverEachRunAndMirrorTheUpperHalf) {
    // Row 0: 17 pixels at columns 69..85 holding floor(128 k / 17).
    const int row_0[] = {0, 7, 15, 22, 30, 37, 45, 52, 60, 67, 75, 82, 90, 97, 105, 112, 120};
    for (int k = 0; k < 17; ++k) EXPECT_EQ(u_at(69 + k, 0), row_0[k]) << "column " << 69 + k;
    EXPECT_EQ(u_at(68, 0), 255);
    EXPECT_EQ(u_at(86, 0), 255);
    // Row 77: the full 155 pixels.
    const int row_77_start[] = {0, 0, 1, 2, 3, 4, 4, 5};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(u_at(c, 77), row_77_start[c]) << "column " << c;
    EXPECT_EQ(u_at(154, 77), 127);
    for (int y = 0; y < ball_table_rows; ++y) {
        for (int c = 155; c < 160; ++c) EXPECT_EQ(u_at(c, y), 255) << "row " << y;
        for (int c = 0; c < 160; ++c) ASSERT_EQ(u_at(c, y), u_at(c, 154 - y)) << c << "," << y;
        // One run per row, no 255 inside it; long runs reach 127.
        const auto* row = tables().u_table[y];
        const auto first = std::find_if(row, row + 160, [](std::uint8_t u) { return u != 255; });
        const auto end = std::find(first, row + 160, std::uint8_t{255});
        EXPECT_TRUE(std::all_of(end, row + 160, [](std::uint8_t u) { return u == 255; }));
        if (end - first >= 128) {
            EXPECT_EQ(*(end - 1), 127) << "row " << y;
        }
    }
}

TEST_F(TexturedBallTest, VTableIsTheUTableTurnedByAQuarterTurn) {
    for (int y = 0; y < ball_table_rows; ++y) {
        for (int x = 0; x < ball_table_rows; ++x) {
            ASSERT_EQ(v_at(x, y), u_at(154 - y, x)) << x << "," << y;
            ASSERT_EQ(v_at(x, y) == 255, u_at(x, y) == 255) << x << "," << y;
        }
        for (int x = 155; x < 160; ++x) EXPECT_EQ(v_at(x, y), 0) << x << "," << y;
    }
    // Column 77 runs the full height, rising from 0 at the bottom to 127 at the top.
    EXPECT_EQ(v_at(77, 154), 0);
    EXPECT_EQ(v_at(77, 0), 127);
}

TEST_F(TexturedBallTest, MaskMarksExactlyTheEntriesOutsideTheDisc) {
    for (int y = 0; y < ball_table_rows; ++y)
        for (int x = 0; x < ball_table_columns; ++x)
            ASSERT_EQ(texture_block().ball_mask[y][x], u_at(x, y) == 255 ? 0xFF : 0x00)
                << x << "," << y;
}

TEST_F(TexturedBallTest, RunsIn561FramesOfTheTweakedModeAt57_8Hz) {
    EXPECT_EQ(frames_, 561u);
    ASSERT_EQ(rig_->modes, std::vector<std::uint8_t>{0x13});
    const auto& crtc = rig_->registers().crtc;
    // Vertical total 62h with bit 8 from Overflow bit 0 and bit 9 from bit 5,
    // plus two; the line is mode 13h's 800 dots of the 28.322 MHz clock.
    const int overflow = crtc[vga::crtc_overflow];
    const int scan_lines =
        (crtc[vga::crtc_vertical_total] | (overflow & 1) << 8 | (overflow >> 5 & 1) << 9) + 2;
    EXPECT_EQ(scan_lines, 612);
    const int clock_select =
        (rig_->registers().misc_output & vga::misc_clock_select) >> vga::misc_clock_select_shift;
    EXPECT_EQ(clock_select, 1);  // 28.322 MHz
    const double frames_per_second = 28.322e6 / 800 / scan_lines;
    EXPECT_NEAR(frames_per_second, 57.8, 0.05);
    EXPECT_EQ(2 * crtc[vga::crtc_offset], ball_row_bytes);
    EXPECT_EQ(crtc[vga::crtc_maximum_scan_line] & vga::scan_line_count, 1);  // two lines a row
    EXPECT_TRUE(crtc[vga::crtc_vertical_retrace_end] & vga::retrace_end_protect);  // set again
}

// Frame 1 draws into the right page with both offsets 0; the next retrace
// shows it.
TEST_F(TexturedBallTest, FirstFrameIsDrawnIntoTheRightPageAndShownNext) {
    const Shown& shown = frame(2);
    ASSERT_EQ(shown.pixels.size(), static_cast<std::size_t>(screen_width * screen_rows));
    EXPECT_EQ(shown.display_start, right_page);
    for (int y = 0; y < ball_table_rows; ++y)
        for (int x = 0; x < ball_table_columns; ++x)
            ASSERT_EQ(shown.ball_at(x, y), ball_colour(x, y, 0, 0)) << x << "," << y;
    constexpr int last_x = ball_table_columns - 1, last_y = ball_table_rows - 1;
    EXPECT_EQ(shown.ball_at(0, 0), 255);  // outside the disc
    EXPECT_EQ(shown.ball_at(last_x, last_y), 255);
    EXPECT_NE(shown.ball_at(ball_centre_column, ball_centre_column), 255);
    // Just outside the ball area the page is black.
    EXPECT_EQ(shown.ball_at(-1, 0), 0);
    EXPECT_EQ(shown.ball_at(last_x + 1, 0), 0);
    EXPECT_EQ(shown.ball_at(0, -1), 0);
    EXPECT_EQ(shown.ball_at(last_x, last_y + 1), 0);
}

TEST_F(TexturedBallTest, PagesAlternateAndAVisiblePageAlwaysHoldsTheBall) {
    EXPECT_TRUE(colours_0_to_31_black(frame(1).dac));
    for (std::size_t n = 2; n <= 561; ++n) {
        const Shown& shown = frame(n);
        ASSERT_EQ(shown.display_start, n % 2 == 0 ? right_page : left_page) << "frame " << n;
        if (colours_0_to_31_black(shown.dac)) continue;
        const std::uint8_t centre = shown.ball_at(ball_centre_column, ball_centre_column);
        ASSERT_NE(centre, 255) << "frame " << n;
        ASSERT_NE(centre, 0) << "frame " << n;
    }
}

// The banner stands in both pages.
TEST_F(TexturedBallTest, BannerStandsInBothPages) {
    for (const std::uint16_t page : {left_page, right_page})
        for (int y = 0; y < banner_rows; ++y)
            for (int x = 0; x < screen_width; ++x) {
                const bool in_banner = x >= banner_left && x < banner_left + banner_row_bytes;
                ASSERT_EQ(pixel(page, x, banner_top + y),
                          in_banner ? tables().banner[y][x - banner_left] : 0)
                    << "page " << page << " " << x << "," << y;
            }
    EXPECT_EQ(pixel(left_page, 160, banner_top - 1), 0);
    EXPECT_EQ(pixel(left_page, 160, banner_top + banner_rows), 0);
}

TEST_F(TexturedBallTest, FadesTouchOnlyColours0To31) {
    const std::uint8_t* target = texture_block().target_palette;
    for (std::size_t n = 1; n <= 561; ++n)
        ASSERT_TRUE(std::all_of(frame(n).dac.begin() + 96, frame(n).dac.end(),
                                [](std::uint8_t c) { return c == 0; }))
            << "frame " << n;
    // The brightest component, 60, arrives with the 60th step.
    EXPECT_FALSE(std::equal(target, target + 96, frame(60).dac.begin()));
    EXPECT_TRUE(std::equal(target, target + 96, frame(61).dac.begin()));
    EXPECT_TRUE(std::equal(target, target + 96, frame(491).dac.begin()));
    EXPECT_EQ(frame(33).dac[3 * 30], 32);  // the banner's grey fades with the ball
    EXPECT_FALSE(std::equal(target, target + 96, frame(492).dac.begin()));
}

TEST_F(TexturedBallTest, BlackAfterTheFadeOutStepOfFrame550) {
    EXPECT_FALSE(colours_0_to_31_black(frame(550).dac));
    for (std::size_t n = 551; n <= 561; ++n)
        EXPECT_TRUE(colours_0_to_31_black(frame(n).dac)) << "frame " << n;
    EXPECT_TRUE(colours_0_to_31_black(rig_->dac()));
    EXPECT_EQ(texture_block().frame_count, 561);
}

// Only the sums modulo 128 count, so the lowest offsets map like 0.
TEST_F(TexturedBallTest, OffsetsWrapTheTextureAt128) {
    struct Case {
        std::int16_t u_offset, v_offset;
        int same_u, same_v;
    };
    const Case cases[] = {
        {-256, -128, 0, 0}, {-1, 127, 127, 127}, {255, -1, 127, 127}, {37, -91, 37, 37}};
    TextureBlock& block = texture_block();
    for (const Case& c : cases) {
        block.draw_page = left_page;
        block.u_offset = c.u_offset;
        block.v_offset = c.v_offset;
        draw_ball();
        for (int y = 0; y < ball_table_rows; ++y)
            for (int x = 0; x < ball_table_columns; ++x)
                ASSERT_EQ(pixel(left_page, ball_area_left + x, ball_area_top + y),
                          ball_colour(x, y, c.same_u, c.same_v))
                    << c.u_offset << "/" << c.v_offset << " at " << x << "," << y;
    }
}

}  // namespace
