// The dot cube scene, run once on the virtual PC: its length, the
// split screen, the rising panel, the dots, the scroller band, the fade to
// white and the closing bars.
#include "show/dot_cube/dot_cube.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <set>

#include "show/dot_cube/cube_geometry.h"
#include "show/show_image.h"
#include "tests/show/scene_rig.h"

namespace {

using show_test::SceneRig;

// The closing bars run from frame 1092 with f from 0 to 63, and 1092 + 63 = 1155 is the scene's
// last frame.
constexpr int scene_frames = 1155;
constexpr int last_scroll_frame = 1027;
constexpr int first_bar_frame = 1092;
constexpr int row_bytes = cube_row_bytes;
constexpr int band_text_line = scroller_text_row - band_first_row;
constexpr int text_rows = scroller_glyph_height;
constexpr int glyph_width = scroller_glyph_width;
constexpr int width_pixels = cube_screen_width;
constexpr int dot_area_rows = cube_screen_lines - cube_split_line - 1;  // the lines after the split

// Both members are copies, because the scene goes on changing its block and video memory after the
// frame, while the tests read them only once the run is over.
struct Snapshot {
    CubeBlock cube;
    std::array<std::vector<std::uint8_t>, 4> planes;
};

// Frames whose whole state some test looks at.
const std::set<int> snapshot_frames = {1, 2, 65, 286, 287, first_bar_frame, scene_frames};

// The scene runs once for the whole suite and the frame callback records what it sees into static
// members. The tests then only read those records and the rig's final state, so they don't depend
// on each other's order.
class DotCubeTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Copied before the run, since the scene works in this same block and text_stream needs
        // the glyph pointer as it was at the start.
        stored_ = std::make_unique<CubeBlock>(show_image.cube_block);
        rig_ = std::make_unique<SceneRig>();
        // The callback must be set before run_dot_cube. It appends one DAC and one flag per frame
        // from frame 1 on, so frame n is found at index n - 1.
        rig_->on_frame = [](std::uint64_t n, const pc::Frame& picture) {
            const int frame = static_cast<int>(n);
            const CubeBlock& cube = show_image.cube_block;
            dacs_.push_back(rig_->dac());
            text_end_flags_.push_back(cube.text_end_flag);
            // Frame 1's refresh began before the scene set its start address.
            if (frame > 1 && frame < first_bar_frame && !band_shows_text_stream(frame, picture))
                band_faults_.push_back(frame);
            if (snapshot_frames.contains(frame))
                snapshots_.emplace(frame, Snapshot{cube, rig_->planes()});
        };
        run_dot_cube();
        frames_ = rig_->frames();
        // Colours written after the last frame's retrace come too late for any callback, so they
        // can only be read once the scene has returned.
        final_dac_ = rig_->dac();
    }
    static void TearDownTestSuite() {
        rig_.reset();
        stored_.reset();
    }

    // Column j of everything the scroller sends through: first the column
    // window of the stored glyph pointer, then the text's entries from 1 on.
    static std::uint8_t text_stream(int j, int r) {
        // Each text entry is itself a column position in the font. Column glyph_width + 3, for
        // example, is column 3 of entry 1; entry 0 is never looked up, because the stored glyph
        // pointer takes its place.
        const int window =
            j < glyph_width ? stored_->glyph_pointer : stored_->scroll_text[j / glyph_width];
        return stored_->scroller_font[window + j % glyph_width + scroller_font_row_bytes * r];
    }

    // What the band shows in the refresh that ends with `frame`: the
    // rightmost four pixels hold the four columns drawn in that frame.
    static bool band_shows_text_stream(int frame, const pc::Frame& picture) {
        // The pixel index below uses width_pixels as its stride, so a picture of another width
        // would be read at the wrong places.
        if (picture.width != width_pixels) return false;
        for (int r = 0; r < text_rows; ++r)
            for (int x = 0; x < width_pixels; ++x) {
                // In frame 1, x = 316 to 319 give columns 0 to 3; in frame 2 they give 4 to 7, and
                // column 0 has moved left to x = 312. It reaches x = 0 in frame 80. A negative j
                // is a place the text hasn't reached yet, where the band still has colour 1.
                const int j = 4 * (frame - 1) + x - 316;
                const std::uint8_t expected = j < 0 ? 1 : text_stream(j, r);
                const auto pixel =
                    static_cast<std::size_t>((band_text_line + r) * width_pixels + x);
                // The size is tested first, so a picture with too few lines counts as a fault
                // instead of being read past its end.
                if (pixel >= picture.pixels.size() || picture.pixels[pixel] != expected)
                    return false;
            }
        return true;
    }

    // Throws for a frame that isn't in snapshot_frames, so a test that needs another frame has to
    // add it there.
    static const Snapshot& at(int frame) { return snapshots_.at(frame); }
    // The DAC as it stood when the callback ran; colours the scene sets after that retrace first
    // show up under frame + 1.
    static const std::array<std::uint8_t, 768>& dac_at(int frame) { return dacs_.at(frame - 1); }

    static std::unique_ptr<CubeBlock> stored_;
    static std::unique_ptr<SceneRig> rig_;
    static std::uint64_t frames_;
    static std::vector<std::array<std::uint8_t, 768>> dacs_;
    static std::vector<std::int16_t> text_end_flags_;
    static std::vector<int> band_faults_;
    static std::map<int, Snapshot> snapshots_;
    static std::array<std::uint8_t, 768> final_dac_;
};

std::unique_ptr<CubeBlock> DotCubeTest::stored_;
std::unique_ptr<SceneRig> DotCubeTest::rig_;
std::uint64_t DotCubeTest::frames_ = 0;
std::vector<std::array<std::uint8_t, 768>> DotCubeTest::dacs_;
std::vector<std::int16_t> DotCubeTest::text_end_flags_;
std::vector<int> DotCubeTest::band_faults_;
std::map<int, Snapshot> DotCubeTest::snapshots_;
std::array<std::uint8_t, 768> DotCubeTest::final_dac_;

// Gives the byte only; the plane is px % 4 and is chosen separately. With rows of 162 bytes, pixel
// 207 of row 276 is at 276 * 162 + 51 = 44763, in plane 3.
std::uint16_t offset_of(int px, int row) {
    return static_cast<std::uint16_t>(row_bytes * row + px / 4);
}

TEST_F(DotCubeTest, LastsSceneFramesAndSetsNoModeThroughTheBios) {
    EXPECT_EQ(frames_, scene_frames);
    EXPECT_TRUE(rig_->modes.empty());
}

TEST_F(DotCubeTest, UnchainsModeThirteenInPlaceWithASplitAtLine32) {
    const Snapshot& first = at(1);
    // These are the registers at the end of the run, whereas the planes come from frame 1, so the
    // checks also require that the unchained set-up lasts through the whole scene.
    const pc::vga::Registers& registers = rig_->registers();
    const std::uint8_t memory_mode = registers.sequencer[vga::seq_memory_mode];
    EXPECT_FALSE(memory_mode & vga::memory_mode_chain_4);
    EXPECT_TRUE(memory_mode & vga::memory_mode_odd_even_off);
    EXPECT_FALSE(registers.graphics[vga::gc_graphics_mode] & vga::graphics_mode_host_odd_even);
    EXPECT_FALSE(registers.graphics[vga::gc_miscellaneous_graphics] &
                 vga::misc_graphics_chain_odd_even);
    EXPECT_FALSE(registers.crtc[vga::crtc_underline_location] & vga::underline_doubleword);
    EXPECT_TRUE(registers.crtc[vga::crtc_mode_control] & vga::mode_control_byte_mode);
    EXPECT_EQ(registers.crtc[vga::crtc_maximum_scan_line] & vga::scan_line_count, 0);
    // The set-up picture: grey lines, the band, the panel and its clean copy.
    for (int x : {0, 100, 161}) {
        // Bytes 0, 100 and 161 are the first, an inner and the last byte of a 162-byte row, so the
        // part beyond the 80 displayed bytes is covered too.
        EXPECT_EQ(first.planes[2][offset_of(4 * x, 0)], 18);
        EXPECT_EQ(first.planes[1][static_cast<std::uint16_t>(band_line_row * row_bytes + x)], 18);
        EXPECT_EQ(first.planes[3][static_cast<std::uint16_t>(400 * row_bytes + x)], 1);
    }
    // Each panel colour covers two rows: k = 0 and 1 give 40, k = 2 gives 41. Taking plane k % 4
    // spreads the samples over the planes.
    for (int k : {0, 1, 2, panel_rows - 1})
        for (int byte : {10, 34, 90, 114})
            EXPECT_EQ(first.planes[k % 4][static_cast<std::uint16_t>(
                          (panel_top_row + k) * row_bytes + byte)],
                      40 + k / 2);
    // One byte past byte 34 sampled above, this must hold 17 and not a panel colour, which would
    // be 40 or more.
    EXPECT_EQ(first.planes[0][static_cast<std::uint16_t>(200 * row_bytes + 35)], 17);
}

TEST_F(DotCubeTest, FirstFrameDrawsEveryDotAtTheCentre) {
    const Snapshot& first = at(1);
    const std::uint16_t centre = offset_of(dot_centre_x, dot_centre_row);
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(first.cube.dot_erase_records[k].offset, centre);
        EXPECT_EQ(first.cube.dot_erase_records[k].map_mask, 1);
        EXPECT_EQ(first.cube.mirror_erase_records[k].offset, centre);
        EXPECT_EQ(first.cube.mirror_erase_records[k].map_mask, 1);
    }
    EXPECT_EQ(first.planes[0][centre], 16);
}

// Record 63 is the stored dot (35, 35, -35).
TEST_F(DotCubeTest, DotsLandWhereTheExactRotationAndProjectionPutThem) {
    struct Case {
        int frame, px, row, mirror_px, mirror_row;
    };
    for (const Case& c : {Case{2, 207, 276, 133, 124}, Case{65, 133, 234, 207, 86}}) {
        SCOPED_TRACE(c.frame);
        const CubeBlock& cube = at(c.frame).cube;
        // The expected positions hold only for this dot, so the test stops here if the list has
        // changed.
        ASSERT_EQ(cube.dot_list[63].x, 35);
        ASSERT_EQ(cube.dot_list[63].z, -35);
        EXPECT_EQ(cube.dot_erase_records[63].offset, offset_of(c.px, c.row));
        EXPECT_EQ(cube.dot_erase_records[63].map_mask, 1 << (c.px % 4));
        EXPECT_EQ(cube.mirror_erase_records[63].offset, offset_of(c.mirror_px, c.mirror_row));
        EXPECT_EQ(cube.mirror_erase_records[63].map_mask, 1 << (c.mirror_px % 4));
        EXPECT_EQ(at(c.frame).planes[c.px % 4][offset_of(c.px, c.row)], 16);
    }
    // Literal offsets, because the checks above use offset_of on the expected side and would
    // follow a change of row_bytes.
    EXPECT_EQ(at(2).cube.dot_erase_records[63].offset, 44763);
    EXPECT_EQ(at(2).cube.mirror_erase_records[63].offset, 20121);
}

TEST_F(DotCubeTest, ErasingRestoresTheBackgroundAndThePanel) {
    // After a full turn of dots only this frame's 512 dots differ from the
    // clean copy in the dot area.
    const Snapshot& s = at(287);
    // Keyed by plane and offset, so dots that share a pixel count once. The record's mask has one
    // bit set, and its position is the plane: mask 8 is plane 3.
    std::set<std::pair<int, std::uint16_t>> dots;
    for (int k = 0; k < 256; ++k)
        for (const DotEraseRecord& r :
             {s.cube.dot_erase_records[k], s.cube.mirror_erase_records[k]})
            dots.insert({std::countr_zero(static_cast<unsigned>(r.map_mask)), r.offset});
    int differing = 0;
    for (int plane = 0; plane < 4; ++plane)
        for (int row = 1; row < dot_area_rows; ++row)
            for (int byte = 0; byte < clean_copy_bytes; ++byte) {
                const auto o = static_cast<std::uint16_t>(row * row_bytes + byte);
                // The clean copy lies clean_copy_bytes further along the same row. Plane 0 of it
                // serves for all four planes, which requires a background that is equal in every
                // plane.
                if (s.planes[plane][o] == s.planes[0][o + clean_copy_bytes]) continue;
                ++differing;
                EXPECT_TRUE(dots.contains({plane, o})) << "plane " << plane << " offset " << o;
            }
    // Guards against passing on a picture without dots.
    EXPECT_GT(differing, 0);
}

TEST_F(DotCubeTest, PanelColoursGoToTheDacOnceForTheFirstAndTwiceForEveryOther) {
    std::map<int, std::vector<int>> frames_by_colour;
    for (const auto& w : rig_->dac_index_writes)
        if (w.colour != 0) frames_by_colour[w.colour].push_back(static_cast<int>(w.frame));
    EXPECT_EQ(frames_by_colour[183], std::vector<int>{1});
    for (int colour = 40; colour <= 182; ++colour)
        EXPECT_EQ(frames_by_colour[colour],
                  (std::vector<int>{2 * (183 - colour), 2 * (183 - colour) + 1}))
            << colour;
    // Indexing the map adds missing keys, so the size proves only that no colour outside 40 to 183
    // was written; missing writes fail in the comparisons above.
    EXPECT_EQ(frames_by_colour.size(), 144u);  // nothing else, and nothing after frame 287
    for (int colour = 40; colour <= 183; ++colour) {
        EXPECT_EQ(dac_at(287)[3 * colour], 6);
        EXPECT_EQ(dac_at(287)[3 * colour + 2], 16);
    }
    EXPECT_EQ(dac_at(286)[3 * 40 + 2], 16);
    EXPECT_EQ(dac_at(285)[3 * 40 + 2], 20);
    EXPECT_EQ(at(287).cube.panel_colour, 39);
    EXPECT_EQ(at(287).cube.scene_palette[3 * 100 + 2], 20);  // the DAC only
}

TEST_F(DotCubeTest, BandShowsTheNewestColumnAtTheRightEdgeInEveryFrame) {
    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(band_faults_.empty())
        << band_faults_.size() << " frames, first " << band_faults_.front();
}

TEST_F(DotCubeTest, TextEndFlagRisesInFrame1027) {
    EXPECT_EQ(text_end_flags_.at(last_scroll_frame - 2), 0);
    EXPECT_EQ(text_end_flags_.at(last_scroll_frame - 1), 1);
    EXPECT_EQ(at(first_bar_frame).cube.text_index, 2 * 335 + 0);
}

TEST_F(DotCubeTest, FadeToWhiteLeavesColoursZeroAnd255Alone) {
    for (int frame = last_scroll_frame; frame < first_bar_frame; ++frame) {
        const auto& dac = dac_at(frame);
        for (int i : {0, 1, 2, 765, 766, 767}) EXPECT_EQ(dac[i], 0) << frame;
        EXPECT_LE(*std::max_element(dac.begin(), dac.end()), 63) << frame;
    }
    EXPECT_EQ(dac_at(last_scroll_frame)[3 * 17], 8);
    EXPECT_EQ(dac_at(last_scroll_frame + 1)[3 * 17], 9);
    // At one step a frame from frame 1027, a component of 0 needs 63 frames to reach 63, which
    // makes 1090 the first all-white frame and 1089 still short of it.
    for (int frame : {1090, 1091}) {
        const auto& dac = dac_at(frame);
        EXPECT_TRUE(std::all_of(dac.begin() + 3, dac.begin() + 765, [](std::uint8_t v) {
            return v == 63;
        })) << frame;
    }
    EXPECT_FALSE(std::all_of(dac_at(1089).begin() + 3, dac_at(1089).begin() + 765,
                             [](std::uint8_t v) { return v == 63; }));
}

// Bar i in closing frame f is max(0, min(64 - 4i - f, 32)) pixels wide.
TEST_F(DotCubeTest, ClosingBarsNarrowAndDarkenFromTheRight) {
    // With an offset of 0 every scan line repeats the same memory row, so one row of bar pixels
    // fills the full height.
    EXPECT_EQ(rig_->registers().crtc[vga::crtc_offset], 0);
    EXPECT_EQ(rig_->registers().line_compare(), vga::line_compare_none);
    EXPECT_EQ(rig_->display_start(), 0);
    for (int f : {0, 63}) {
        SCOPED_TRACE(f);
        const Snapshot& s = at(first_bar_frame + f);
        for (int i = 0; i < 10; ++i) {
            // For f = 0 bars 0 to 8 are 32 pixels wide and bar 9 is 28; for f = 63 only bar 0 is
            // left, one pixel wide.
            const int w = std::max(0, std::min(64 - 4 * i - f, 32));
            for (int x = 0; x < 32; ++x)
                EXPECT_EQ(s.planes[x % 4][static_cast<std::uint16_t>(8 * i + x / 4)],
                          x < w ? i + 1 : 0)
                    << "bar " << i << " pixel " << x;
        }
        // The greys go up right after the frame's retrace.
        const auto& dac = f == 63 ? final_dac_ : dac_at(first_bar_frame + f + 1);
        for (int i = 0; i < 10; ++i) {
            const int w = std::max(0, std::min(64 - 4 * i - f, 32));
            // Width sets brightness: 32 pixels give 63, 28 give 55 and 1 gives 1. Width 0 is
            // handled apart, as the formula would give -1.
            const int grey = w == 0 ? 0 : 2 * w - 1;
            for (int c = 0; c < 3; ++c) EXPECT_EQ(dac[3 * (i + 1) + c], grey) << "bar " << i;
        }
        for (int c = 0; c < 3; ++c) EXPECT_EQ(dac[c], 0);
    }
    EXPECT_EQ(final_dac_[3 * 10], 0);
    EXPECT_EQ(final_dac_[3 * 1], 1);
    EXPECT_EQ(final_dac_[3 * 9 + 1], 0);
    EXPECT_EQ(dac_at(first_bar_frame + 1)[3 * 10], 55);
}

}  // namespace
