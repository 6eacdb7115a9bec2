// The bouncing ball scene run on the virtual PC: its frames, the ball's
// course, and the drawing routines on their own.
#include "show/bouncing_ball/bouncing_ball.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "pc/pc.h"
#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/bouncing_ball/bounce_drawing.h"
#include "show/bouncing_ball/bounce_geometry.h"
#include "show/show_image.h"
#include "tests/support/support.h"

namespace {

constexpr int screen_width = bounce_screen_width;
constexpr int screen_height = bounce_screen_rows;
constexpr int wipe_in_frames = bounce_screen_width;     // a column a frame
// Frames count from 0: the wipe takes frames 0 to 319 and the background frame is 320, so the
// first bounce frame is 321.
constexpr int first_bounce_frame = wipe_in_frames + 1;  // after the background frame
constexpr int bounce_frames = 815;
constexpr int scene_frames = 1338;

constexpr std::uint8_t wall = wall_colour;
constexpr int row_bytes = bounce_row_bytes;

using Screen = std::vector<std::uint8_t>;  // 320x200 colour indices

// The block's state as the sink finds it at each frame: what the show drew
// and set just before that frame's wait.
struct BallState {
    // Virtual rows grow downwards, so a smaller top means a higher ball.
    int top = 0;
    int height = 0;
    int velocity = 0;
    int scene_frame = 0;
    std::uint16_t page_start = 0;  // set before this wait, shown from the next frame
};

// Keeps the state of every frame and the pixels of the frames asked for.
class SceneRecorder final : public pc::FrameSink {
  public:
    std::vector<BallState> states;
    std::map<int, Screen> screens;
    std::array<std::uint8_t, 768> last_palette{};

    // The numbers are positions in the frame sequence, counted from 0. Order and duplicates do not
    // matter, since the list is just searched.
    explicit SceneRecorder(std::vector<int> kept) : kept_(std::move(kept)) {}

    void frame(const pc::Frame& frame) override {
        const BounceBlock& b = show_image.bounce_block;
        const int index = static_cast<int>(states.size());
        // The flag picks the page start: 1 means the left page, any other value the right one. The
        // index was taken before this push, so the first frame gets 0.
        states.push_back({b.ball_top, b.ball_height, b.ball_velocity, b.scene_frame,
                          b.page_flag == 1 ? b.left_page_start : b.right_page_start});
        last_palette = frame.palette;
        // State and palette are noted for every frame, but a screen takes 64000 bytes, so the copy
        // below is made just for the requested frames.
        if (std::find(kept_.begin(), kept_.end(), index) == kept_.end()) return;
        // Each row of the 200 is shown on as many scan lines as the frame has to spare.
        const int lines_per_row = frame.height / screen_height;
        Screen screen(screen_width * screen_height);
        for (int y = 0; y < screen_height; ++y)
            std::copy_n(frame.pixels.begin() + y * lines_per_row * frame.width, screen_width,
                        screen.begin() + y * screen_width);
        screens[index] = std::move(screen);
    }

  private:
    std::vector<int> kept_;
};

// The bounce frames whose shown page the tests compare pixel by pixel: the
// first of each page, landings and squashes, an apex, and the pan.
const std::vector<int> compared_bounce_frames = {1, 2, 39, 46, 47, 49, 89, 300, 669, 700, 815};

// A bounce frame's picture appears one frame after its state was noted, because a page start set
// before the wait counts from the next frame. Bounce frame 39 has its state at index 359 and its
// picture at 360.
int frame_showing(int bounce_frame) {
    return first_bounce_frame + bounce_frame;
}

// Holds copies, since the PC and the recorder are gone once the run has been built.
struct SceneRun {
    std::vector<BallState> states;
    std::map<int, Screen> screens;
    std::array<std::uint8_t, 768> last_palette{};
    std::vector<std::uint8_t> planes[4];  // video memory after the scene
};

// One run of the scene on a fresh PC, shared by the tests that only look.
const SceneRun& scene_run() {
    // A function-local static is initialised once, so the first test that asks pays for the run
    // and later ones get the same result.
    static const SceneRun run = [] {
        // Looking up a frame outside this list makes screen_at throw, so a test that needs another
        // frame must add it here. Frame 1236 lies in the closing and 1337 is the last one.
        std::vector<int> kept = {1, 2, 159, 160, 319, 1236, 1337};
        for (int k : compared_bounce_frames) kept.push_back(frame_showing(k));
        test_support::TempFolder folder;
        pc::Pc pc(pc::PcOptions{folder.path(), std::nullopt});
        SceneRecorder recorder(kept);
        // The sink has to be in place before the scene starts, or the first frames would be missed
        // and all indices would shift.
        pc.vga().set_frame_sink(&recorder);
        platform::attach(pc.bus());
        run_bouncing_ball();
        // The recorder is declared after the PC and so destroyed before it; the PC must drop its
        // pointer first.
        pc.vga().set_frame_sink(nullptr);
        SceneRun result{recorder.states, recorder.screens, recorder.last_palette, {}};
        for (int p = 0; p < 4; ++p) {
            // A read of planar video memory returns the plane chosen by the read map, so each
            // plane is selected first and then read in full.
            platform::set_read_map(static_cast<std::uint8_t>(p));
            // The counter is an int because a 16-bit one would wrap to 0 and the loop would not
            // end.
            for (int offset = 0; offset < 65536; ++offset)
                result.planes[p].push_back(
                    platform::video_read8(static_cast<std::uint16_t>(offset)));
        }
        return result;
    }();
    return run;
}

// Bounce frames count from 1, so frame 1 is state 321. If the scene ended too early, at() throws
// instead of reading past the end.
const BallState& bounce_state(int bounce_frame) {
    return scene_run().states.at(static_cast<std::size_t>(first_bounce_frame + bounce_frame - 1));
}

const Screen& screen_at(int frame) {
    return scene_run().screens.at(frame);
}

std::uint8_t pixel(const Screen& s, int x, int y) {
    return s[y * screen_width + x];
}

// The badge is stored by planes: pixel x is byte x / 4 of its row in plane x % 4, so pixel 6 is
// byte 1 of plane 2.
std::uint8_t badge_pixel(int x, int y) {
    return show_image.bounce_block.badge[x % 4][badge_row_bytes * y + x / 4];
}
// Takes a screen column and a virtual row; the right and lower limits are exclusive.
bool in_badge(int x, int row) {
    return row >= badge_top && row < badge_top + badge_rows && x >= badge_left &&
           x < badge_left + badge_width;
}

// What a page looks like with the ball at `top`, `height` rows tall, seen
// from virtual row `first_row`: wall, floor, badge, and the picture scaled
// to the height, two colours darker from the horizon row down except on its
// first row.
Screen expected_view(int top, int height, int first_row) {
    const BounceBlock& b = show_image.bounce_block;
    Screen s(screen_width * screen_height);
    for (int y = 0; y < screen_height; ++y) {
        const int row = first_row + y;
        for (int x = 0; x < screen_width; ++x) {
            std::uint8_t c = row < horizon_row ? wall : floor_colour;
            // The order of the steps sets the priority: the badge replaces wall and floor, and the
            // ball's rectangle replaces the badge.
            if (in_badge(x, row)) c = badge_pixel(x - badge_left, row - badge_top);
            const int drawn_row = row - top;
            // The rectangle is 128 columns wide from column 96, which centres it on 320. Its
            // pixels are all drawn, with no transparent colour.
            if (drawn_row >= 0 && drawn_row < height && x >= 96 && x < 224) {
                const int tint = drawn_row > 0 && row >= horizon_row ? 2 : 0;
                // Integer division picks one of the 105 source rows: at height 55, drawn row 54
                // takes 54 * 105 / 55 = 103.
                c = static_cast<std::uint8_t>(
                    b.ball_picture[(drawn_row * 105 / height) * 128 + x - 96] + tint);
            }
            s[y * screen_width + x] = c;
        }
    }
    return s;
}

// Both screens must have the same size, as b is read with the indices of a. A count gives one
// short failure instead of up to 64000.
int count_differences(const Screen& a, const Screen& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

TEST(BouncingBallScene, Lasts1338Frames) {
    EXPECT_EQ(scene_run().states.size(), static_cast<std::size_t>(scene_frames));
    // The scene's own counter starts at 0 and so trails k by one. This also pins
    // first_bounce_frame: a wrong offset would show up here.
    for (int k = 1; k <= bounce_frames; ++k) ASSERT_EQ(bounce_state(k).scene_frame, k - 1);
}

TEST(BouncingBallScene, WipeInGrowsWallFromTheLeftAndFloorFromTheRight) {
    struct Case {
        int frame;
        int wall_columns;  // from the left
    };
    // A frame shows the columns drawn up to its wait; the first frame still
    // shows the display start latched before the scene set its own.
    for (const Case c : {Case{1, 2}, Case{2, 3}, Case{159, 160}, Case{160, 161}, Case{319, 320}}) {
        // Frame n shows n + 1 columns from each side: frame 159 has wall in columns 0 to 159 and
        // floor in columns 160 to 319.
        const Screen& s = screen_at(c.frame);
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x) {
                std::uint8_t expected = 0;
                const int row = first_view_row + y;
                if (row < horizon_row && x < c.wall_columns) expected = wall;
                if (row >= horizon_row && x >= screen_width - c.wall_columns)
                    expected = floor_colour;
                // Checked last, because the badge is expected whole even in columns the wipe has
                // not reached yet.
                if (in_badge(x, row)) expected = badge_pixel(x - badge_left, row - badge_top);
                ASSERT_EQ(pixel(s, x, y), expected)
                    << "frame " << c.frame << " at (" << x << ", " << y << ")";
            }
    }
}

TEST(BouncingBallScene, FirstContactSquashAndRebound) {
    for (int k = 1; k < 39; ++k) ASSERT_EQ(bounce_state(k).height, 105) << "frame " << k;
    // With 105 rows the ball would reach row 385, so five rows are pressed away and the lower edge
    // stays at 380.
    EXPECT_EQ(bounce_state(39).top, 280);
    EXPECT_EQ(bounce_state(39).height, 100);
    // The deepest squash holds for two frames; 325 + 55 is again 380.
    for (int k : {46, 47}) {
        EXPECT_EQ(bounce_state(k).top, 325) << "frame " << k;
        EXPECT_EQ(bounce_state(k).height, 55) << "frame " << k;
    }
    // A negative velocity moves the ball up: the top goes from 325 to 322 and then to 312.
    EXPECT_EQ(bounce_state(48).velocity, -66);
    EXPECT_EQ(bounce_state(48).top, 322);
    EXPECT_EQ(bounce_state(49).velocity, -296);
    EXPECT_EQ(bounce_state(49).top, 312);
    // The first apex: the ball hangs at top 132 and falls again after frame 89.
    int highest = 1000;
    // The highest place is the smallest top. The range stops at 120 because the next squash starts
    // at frame 121.
    for (int k = 49; k < 121; ++k) highest = std::min(highest, bounce_state(k).top);
    EXPECT_EQ(highest, 132);
    EXPECT_EQ(bounce_state(89).top, 132);
    EXPECT_GT(bounce_state(90).top, 132);
}

// Finds the bounces from the recorded states alone: a squash starts where the height drops below
// 105 after a frame at full height, and an apex is the smallest top between two such starts.
TEST(BouncingBallScene, SquashesStartWhereTheyShouldAndApexesShrink) {
    std::vector<int> squash_starts;
    std::vector<int> apex_tops;
    int apex = 1000;
    for (int k = 1; k <= bounce_frames; ++k) {
        const BallState& s = bounce_state(k);
        ASSERT_GE(s.top, 100) << "frame " << k;
        ASSERT_LE(s.top, 325) << "frame " << k;
        ASSERT_GE(s.height, 55) << "frame " << k;
        ASSERT_LE(s.height, 105) << "frame " << k;
        // The lower edge must not pass row 380, so a ball at its full height has its top at 275 at
        // most.
        ASSERT_LE(s.top + s.height, 380) << "frame " << k;
        apex = std::min(apex, s.top);
        // The first bounce frame has no bounce frame before it to compare with, hence the check on
        // k.
        if (k > 1 && s.height < 105 && bounce_state(k - 1).height == 105) {
            squash_starts.push_back(k);
            // The fall that ends in the landing at 39 is no bounce, so its smallest top is
            // dropped.
            if (k > 39) apex_tops.push_back(apex);
            apex = 1000;
        }
    }
    // The frames run out before another squash, so the last apex is added here. That makes 19
    // starts and 19 apexes.
    apex_tops.push_back(apex);
    const std::vector<int> expected_starts = {39,  121, 195, 263, 325, 380, 429, 473, 514, 551,
                                              585, 616, 644, 672, 699, 725, 750, 773, 795};
    const std::vector<int> expected_apexes = {132, 160, 182, 202, 220, 231, 239, 247, 254, 257,
                                              261, 262, 263, 264, 265, 266, 268, 268, 268};
    EXPECT_EQ(squash_starts, expected_starts);
    EXPECT_EQ(apex_tops, expected_apexes);
    // The last squash still presses the ball down to 100 rows.
    int lowest = 105;
    for (int k = 795; k <= bounce_frames; ++k) lowest = std::min(lowest, bounce_state(k).height);
    EXPECT_EQ(lowest, 100);
}

TEST(BouncingBallScene, ShownPagesHoldBackgroundBadgeAndTheTintedBall) {
    for (int k : compared_bounce_frames) {
        const BallState& s = bounce_state(k);
        // The pages lie side by side in each row, so dividing by the row length gives the first
        // virtual row of the view and drops the page's own offset.
        const Screen expected = expected_view(s.top, s.height, s.page_start / row_bytes);
        EXPECT_EQ(count_differences(screen_at(frame_showing(k)), expected), 0)
            << "bounce frame " << k << ", top " << s.top << ", height " << s.height;
    }
}

TEST(BouncingBallScene, TintStartsOnTheHorizonRow) {
    // Landing: top 280, 100 rows; virtual rows 341 to 379 are drawn darker.
    const Screen& s = screen_at(frame_showing(39));
    const BounceBlock& b = show_image.bounce_block;
    int tinted_rows = 0;
    for (int row = 280; row < 380; ++row) {
        // Row 341 is drawn row 61 and takes source row 61 * 105 / 100 = 64.
        const std::uint8_t* source = b.ball_picture + ((row - 280) * 105 / 100) * 128;
        // Screen column 160 is column 64 of the picture, which starts at 96. The view still begins
        // at first_view_row here, so subtracting it turns a virtual row into a screen row.
        const bool tinted = pixel(s, 160, row - first_view_row) == source[64] + 2;
        EXPECT_EQ(tinted, row >= horizon_row) << "row " << row;
        tinted_rows += tinted;
    }
    EXPECT_EQ(tinted_rows, 39);
}

TEST(BouncingBallScene, PanEndsOnWallOnly) {
    // The view now covers rows 55 to 254. After the last squash the ball's top is at row 268 or
    // more, so the ball lies below the view.
    EXPECT_EQ(bounce_state(bounce_frames).page_start / row_bytes, 55);
    const Screen& last = screen_at(frame_showing(bounce_frames));
    EXPECT_TRUE(std::all_of(last.begin(), last.end(), [](std::uint8_t c) { return c == wall; }));
}

TEST(BouncingBallScene, ClosingWipesLeftHalfDownAndRightHalfUp) {
    // In the closing's 99th wiping frame, 99 rows of each half are black.
    const Screen& half_way = screen_at(1236);
    for (int y = 0; y < screen_height; ++y) {
        // Comparing two conditions checks both ways: rows the wipe has reached are 0 and the
        // others are not. Columns 0, 159, 160 and 319 are the edges of the halves.
        ASSERT_EQ(pixel(half_way, 0, y) == 0, y < 99) << "left, row " << y;
        ASSERT_EQ(pixel(half_way, 159, y) == 0, y < 99) << "left, row " << y;
        ASSERT_EQ(pixel(half_way, 160, y) == 0, y > 100) << "right, row " << y;
        ASSERT_EQ(pixel(half_way, 319, y) == 0, y > 100) << "right, row " << y;
    }
    const Screen& last = screen_at(scene_frames - 1);
    EXPECT_TRUE(std::all_of(last.begin(), last.end(), [](std::uint8_t c) { return c == 0; }));
}

TEST(BouncingBallScene, PaletteHoldsTheSceneColours) {
    const auto& palette = scene_run().last_palette;
    const BounceBlock& b = show_image.bounce_block;
    // The 102 bytes are 34 colours of three 6-bit values, while the frame holds 8-bit ones. Adding
    // 31 rounds to the nearest: 33 becomes 8446 / 63 = 134.
    for (int i = 0; i < 102; ++i)
        ASSERT_EQ(palette[i], (b.palette[i] * 255 + 31) / 63) << "byte " << i;
    const std::uint8_t wall_rgb[] = {33, 0, 52};
    const std::uint8_t floor_rgb[] = {25, 0, 40};
    // At three bytes a colour, byte 30 starts colour 10 and byte 36 starts colour 12, two apart
    // like the tint.
    EXPECT_TRUE(std::equal(wall_rgb, wall_rgb + 3, b.palette + 30));
    EXPECT_TRUE(std::equal(floor_rgb, floor_rgb + 3, b.palette + 36));
}

TEST(BouncingBallScene, BadgeStandsOnBothPages) {
    const SceneRun& run = scene_run();
    for (int page_byte : {bounce_left_page, bounce_right_page})
        for (int y = 0; y < badge_rows; ++y)
            for (int x = 0; x < badge_width; ++x) {
                const int column = badge_left + x;
                // This looks in the video memory left after the scene, so it finds the badge
                // although the last frame is black.
                const int offset = page_byte + row_bytes * (badge_top + y) + column / 4;
                ASSERT_EQ(run.planes[column % 4][static_cast<std::size_t>(offset)],
                          badge_pixel(x, y))
                    << "page " << page_byte << " at (" << x << ", " << y << ")";
            }
}

// Keeps the block's state for the next test: these tests rewrite it.
class BlockKeeper {
  public:
    BlockKeeper() : kept_(show_image.bounce_block) {}
    // Runs also when a failed ASSERT leaves the test early. The scene tests compare with the
    // picture, badge and palette of this block, so it has to come back as it was.
    ~BlockKeeper() { show_image.bounce_block = kept_; }

  private:
    BounceBlock kept_;
};

TEST(BounceTables, RowTableSkipsSourceRowsEvenly) {
    const BlockKeeper keeper;
    BounceBlock& b = show_image.bounce_block;
    // The table follows ball_height, so the height must be set before each build. An entry is the
    // byte offset of a 128-byte source row.
    b.ball_height = 105;
    build_bounce_row_table();
    for (int y = 0; y < 105; ++y) ASSERT_EQ(b.bounce_row_table[y], 128 * y);
    b.ball_height = 100;
    build_bounce_row_table();
    // At 100 rows the first source row is skipped at entry 20, where 20 * 105 / 100 = 21; before
    // it, entry and row agree.
    for (int y = 0; y < 20; ++y) ASSERT_EQ(b.bounce_row_table[y], 128 * y);
    EXPECT_EQ(b.bounce_row_table[99], 128 * 103);
    b.ball_height = 55;
    build_bounce_row_table();
    // At 55 rows almost every second source row is left out: entry 7 is 7 * 105 / 55 = 13.
    const int first_rows[] = {0, 1, 3, 5, 7, 9, 11, 13};
    for (int y = 0; y < 8; ++y) EXPECT_EQ(b.bounce_row_table[y], 128 * first_rows[y]);
    EXPECT_EQ(b.bounce_row_table[54], 128 * 103);
    b.ball_width = 128;
    build_bounce_column_table();
    for (int x = 0; x < 128; ++x) ASSERT_EQ(b.bounce_column_table[x], x);
}

// A PC in the scene's mode, for the drawing routines on their own.
struct BounceScreen {
    // Member order matters: the folder must exist before the PC that takes its path, and it is
    // destroyed after it.
    test_support::TempFolder folder;
    pc::Pc pc{pc::PcOptions{folder.path(), std::nullopt}};

    BounceScreen() {
        platform::attach(pc.bus());
        set_up_bounce_screen();
    }
    std::uint8_t at(int plane, std::uint16_t offset) {
        platform::set_read_map(static_cast<std::uint8_t>(plane));
        return platform::video_read8(offset);
    }
};

// Erasing works at the top saved for the page, not at the ball's present one: the band is expected
// at row 325 while ball_top is 250. Afterwards 250 is the saved top, ready for that page's next
// erase, and the other page's entry keeps its 7.
TEST(EraseBounceBall, PaintsTheBandOfItsOwnPageAndWrapsAtThePlaneEnd) {
    struct Case {
        int page_flag;
        int draw_offset;
        int saved_word;  // which saved top belongs to the page
    };
    for (const Case c : {Case{1, bounce_left_page, 1}, Case{0, bounce_right_page, 0}}) {
        const BlockKeeper keeper;
        // A new screen for each page starts with planes of 0, so bytes from the other case cannot
        // hide a miss.
        BounceScreen screen;
        BounceBlock& b = show_image.bounce_block;
        b.page_flag = static_cast<std::int16_t>(c.page_flag);
        b.draw_offset = static_cast<std::int16_t>(c.draw_offset);
        b.saved_top[c.saved_word] = 325;
        b.saved_top[1 - c.saved_word] = 7;
        b.ball_top = 250;
        erase_bounce_ball();
        EXPECT_EQ(b.saved_top[c.saved_word], 250);
        EXPECT_EQ(b.saved_top[1 - c.saved_word], 7);
        std::vector<std::uint8_t> expected(65536, 0);
        // The band has 109 rows, four more than the full ball, and 32 bytes from byte 24, which
        // are columns 96 to 223. The 16-bit cast wraps the expected offset as the plane does.
        for (int row = 325; row < 325 + 109; ++row)
            for (int i = 0; i < 32; ++i)
                expected[static_cast<std::uint16_t>(c.draw_offset + row_bytes * row + 24 + i)] =
                    row < horizon_row ? wall : floor_colour;
        int differences = 0;
        for (int plane = 0; plane < 4; ++plane)
            for (int offset = 0; offset < 65536; ++offset)
                differences += screen.at(plane, static_cast<std::uint16_t>(offset)) !=
                               expected[static_cast<std::size_t>(offset)];
        EXPECT_EQ(differences, 0) << "page at " << c.draw_offset;
        // The band's last rows wrapped into the plane's first rows.
        EXPECT_EQ(screen.at(0, static_cast<std::uint16_t>(c.draw_offset + row_bytes * 433 + 24)),
                  floor_colour);
    }
}

TEST(DrawBadge, LandsAtTheSamePlaceOfEitherPage) {
    for (int badge_offset : {bounce_left_page, bounce_right_page}) {
        const BlockKeeper keeper;
        BounceScreen screen;
        show_image.bounce_block.badge_offset = static_cast<std::int16_t>(badge_offset);
        draw_badge();
        int written = 0;
        for (int plane = 0; plane < 4; ++plane)
            for (int offset = 0; offset < 65536; ++offset) {
                const std::uint8_t value = screen.at(plane, static_cast<std::uint16_t>(offset));
                // Turns an offset back into a column of the badge's page. Bytes left of the page
                // give a negative column, which in_badge rejects.
                const int column = 4 * ((offset % row_bytes) - badge_offset) + plane;
                const int row = offset / row_bytes;
                if (in_badge(column, row)) {
                    ASSERT_EQ(value, badge_pixel(column - badge_left, row - badge_top))
                        << "page " << badge_offset << " at (" << column << ", " << row << ")";
                    ++written;
                } else {
                    ASSERT_EQ(value, 0) << "page " << badge_offset << " offset " << offset;
                }
            }
        // The count proves that the whole badge was met by the loop, not just that the pixels met
        // were right.
        EXPECT_EQ(written, badge_width * badge_rows);
    }
}

}  // namespace
