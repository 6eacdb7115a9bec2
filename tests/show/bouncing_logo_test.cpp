// The bouncing logo scene on the virtual PC, with its routines run one by one
// on a screen of untouched bytes, and the whole scene's state noted at every
// retrace.
#include "show/bouncing_logo/bouncing_logo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "show/bouncing_logo/logo_geometry.h"
#include "show/show_image.h"
#include "show/video_mode_registers.h"
#include "tests/show/scene_rig.h"
#include "tests/support/printed_name.h"

namespace {

// The blocks as the program image stores them, taken before any test runs.
const LogoBlock stored_logo = show_image.logo_block;
const FontBlock stored_font = show_image.font_block;

constexpr int row_bytes = logo_row_bytes;
constexpr int screen_width = tweaked_screen_width;
constexpr int screen_rows = tweaked_screen_rows;
// A plane byte that still holds this value counts as not written.
constexpr std::uint8_t untouched = 0x77;

using show_test::SceneRig;

// Four neighbouring pixels share one offset, one in each plane: x 34 is byte 8 of its row in plane
// 2. The page is given as the offset of its first byte.
std::uint8_t pixel(const SceneRig& rig, int page, int x, int y) {
    return rig.plane_byte(x & 3, static_cast<std::uint16_t>(page + row_bytes * y + (x >> 2)));
}

// Each test starts from the stored blocks with every plane byte untouched.
class BouncingLogo : public ::testing::Test {
  protected:
    // The port hook counts the DAC bytes written while the planes hold nothing but the fill, so a
    // test can tell whether the palette was set before the first drawing. The fill has to come
    // first, as the hook compares with it.
    BouncingLogo() {
        show_image.logo_block = stored_logo;
        show_image.font_block = stored_font;
        rig.fill_planes(untouched);
        rig.on_port = [this](const pc::Pc::PortAccess& access) {
            // A word written to the index port carries its high byte on to the data port just
            // above, so it counts as a DAC byte too.
            const bool dac_byte =
                access.write && (access.port == vga::dac_data_port ||
                                 (access.port == vga::dac_write_index_port && access.word));
            // Once drawing has been seen the count is final, and the scan of all planes is no
            // longer needed.
            if (!dac_byte || drawn_) return;
            drawn_ = !rig.planes_all(untouched);
            if (!drawn_) ++dac_bytes_before_drawing;
        };
    }
    LogoBlock& logo = show_image.logo_block;
    SceneRig rig;
    // Must stay below rig, because members are initialised in the order of their declaration.
    const pc::vga::Registers& registers = rig.registers();
    long dac_bytes_before_drawing = 0;

    // The routines that draw expect the adapter as set_up_logo_screen leaves it.
    void unchain() { rig.write_sequencer(pc::vga::seq_memory_mode, 0x06); }

  private:
    bool drawn_ = false;
};

// The panel's shade at a page-relative pixel: the last rectangle that covers it.
std::uint8_t panel_colour(int x, int y) {
    // Later rectangles paint over earlier ones, so the loop runs to the end instead of stopping at
    // the first match. Their side edges lie on whole bytes, that is on multiples of four pixels.
    std::uint8_t colour = panel_background;
    for (const PanelRectangle& r : panel_rectangles)
        if (x / 4 >= r.left_byte && x / 4 < r.left_byte + r.width_bytes && y >= r.top_row &&
            y < r.top_row + r.rows)
            colour = r.colour;
    return colour;
}

TEST_F(BouncingLogo, SetUpProgramsTheTweakAndDrawsOnlyThePanelOnBothPages) {
    set_up_logo_screen();
    EXPECT_EQ(registers.sequencer[vga::seq_memory_mode], unchained_memory_mode);
    EXPECT_EQ(registers.sequencer[vga::seq_reset], sequencer_run);
    EXPECT_EQ(registers.sequencer[vga::seq_map_mask], vga::map_mask_all_planes);
    EXPECT_EQ(registers.misc_output, clock_28mhz_282_rows);
    // Vertical Total and Overflow land only because the protection was lifted first.
    for (const CrtcWrite& write : tweaked_282_rows)
        EXPECT_EQ(registers.crtc[write.index], write.value) << "CRTC " << int{write.index};
    // The CRTC offset register counts in words, hence the factor of 2.
    EXPECT_EQ(2 * registers.crtc[vga::crtc_offset], logo_row_bytes);
    EXPECT_EQ(registers.start_address(), 0);
    for (std::uint8_t v : rig.dac()) ASSERT_EQ(v, 0);
    // 256 colours of three bytes make 768.
    EXPECT_EQ(dac_bytes_before_drawing, 768) << "the DAC goes black before drawing";

    // The clear is expected to write 32 to 65535 bytes, so the plane's very last byte keeps the
    // fill. The panels of both pages are then laid over it.
    std::vector<std::uint8_t> expected(65536, 32);
    expected[65535] = untouched;
    for (int page : logo_pages)
        for (int y = 0; y < screen_rows; ++y)
            for (int x = 0; x < screen_width; x += 4)
                expected[static_cast<std::size_t>(page + row_bytes * y + x / 4)] =
                    panel_colour(x, y);
    // One expected plane serves for all four, since the panel's shade does not change within a
    // byte's four pixels.
    for (int p = 0; p < 4; ++p)
        for (std::size_t b = 0; b < expected.size(); ++b)
            ASSERT_EQ(rig.plane_byte(p, static_cast<std::uint16_t>(b)), expected[b])
                << "plane " << p << " byte " << b;
}

// There is a table for every second width from 244 to 274, split by plane: width 256 is table 6,
// and its pixel 255 is byte 63 of plane 3.
int width_entry(int width, int c) {
    return show_image.logo_block.width_tables[(width - 244) / 2][c % 4][c / 4];
}

// Pixel c of a row of width W takes texture column c * 261 / W, rounded down: for W 272, pixel 271
// gives 70731 / 272 = 260. From pixel W up to 287 the entry is 261.
TEST_F(BouncingLogo, WidthTablesSpreadColumns0To260AndFillTheRestWith261) {
    build_width_tables();
    struct Sample {
        int width, pixel, column;
    };
    const Sample samples[] = {{256, 0, 0},     {256, 1, 1},     {256, 2, 2},     {256, 255, 259},
                              {256, 256, 261}, {256, 287, 261}, {272, 0, 0},     {272, 1, 0},
                              {272, 2, 1},     {272, 271, 260}, {272, 272, 261}, {244, 243, 259},
                              {262, 261, 260}, {274, 273, 260}};
    for (const Sample& s : samples)
        EXPECT_EQ(width_entry(s.width, s.pixel), s.column)
            << "W " << s.width << " pixel " << s.pixel;
    // The narrowest width leaves the longest filler, 288 - 244 = 44 pixels.
    for (int c = 244; c < 288; ++c) EXPECT_EQ(width_entry(244, c), 261) << "pixel " << c;
    // Going right, the texture column may repeat or jump ahead but must not step back, in any of
    // the 16 tables.
    for (int width = 244; width <= 274; width += 2)
        for (int c = 1; c < 288; ++c)
            ASSERT_GE(width_entry(width, c), width_entry(width, c - 1)) << width << " " << c;
}

struct DeviationRun {
    // Both row numbers are inclusive.
    int first_row, last_row, dev;
};

struct RowTablesCase {
    int height;
    std::vector<DeviationRun> runs;
    std::vector<std::pair<int, int>> row_offsets;  // logo row, texture row
};

// GoogleTest finds this function when it prints a parameter; without it the struct would come out
// as raw bytes.
void PrintTo(const RowTablesCase& row_tables_case, std::ostream* out) {
    *out << "height " << row_tables_case.height;
}

class BouncingLogoRowTables : public BouncingLogo,
                              public ::testing::WithParamInterface<RowTablesCase> {};

TEST_P(BouncingLogoRowTables, DeviationsAndRowOffsets) {
    const RowTablesCase& c = GetParam();
    // The logo's lower edge is fixed at row 274, so the top alone sets the height: 234 gives 40
    // rows and 179 gives 95. build_row_tables works out the height and both tables from it.
    logo.logo_top = static_cast<std::int16_t>(274 - c.height);
    build_row_tables();
    ASSERT_EQ(logo.logo_height, c.height);
    int covered = 0;
    for (const DeviationRun& run : c.runs)
        for (int i = run.first_row; i <= run.last_row; ++i, ++covered)
            EXPECT_EQ(logo.width_deviation_table[i], run.dev) << "row " << i;
    // A row left out of the runs would go unchecked; the count catches that.
    EXPECT_EQ(covered, c.height);
    // An entry is a byte offset into texture rows of 262 bytes. The texture row is i * 62 /
    // height: at height 40, row 39 takes 2418 / 40 = 60.
    for (auto [i, texture_row] : c.row_offsets)
        EXPECT_EQ(logo.row_offset_table[i], texture_row * 262) << "row " << i;
}

// At height 80 there is no deviation. The lower logo is wider, up to 256 + 16 = 272, and the
// taller one narrower, down to 256 - 6 = 250; both widths have a table.
INSTANTIATE_TEST_SUITE_P(
    EndsAndRest, BouncingLogoRowTables,
    ::testing::Values(RowTablesCase{40,
                                    {{0, 2, 6},
                                     {3, 5, 10},
                                     {6, 9, 12},
                                     {10, 28, 16},
                                     {29, 33, 12},
                                     {34, 36, 10},
                                     {37, 39, 6}},
                                    {{0, 0}, {1, 1}, {2, 3}, {20, 31}, {39, 60}}},
                      RowTablesCase{80, {{0, 79, 0}}, {{0, 0}, {1, 0}, {2, 1}, {40, 31}, {79, 61}}},
                      // Rows 24..68: k = 5 gives trunc(-75 / 24) = -3, not the floor -4.
                      RowTablesCase{
                          95,
                          {{0, 13, -2}, {14, 23, -4}, {24, 68, -6}, {69, 78, -4}, {79, 94, -2}},
                          {{0, 0}, {94, 61}}}),
    test_support::printed_name);

struct Placement {
    // The first pixel is 34 - dev / 2 and the phase is that pixel modulo 4: deviation -6 gives 34
    // + 3 = 37 and phase 1.
    int dev, first_x, phase;
};

// The sign is written as a word, as a GoogleTest name may not contain a minus sign.
void PrintTo(const Placement& placement, std::ostream* out) {
    *out << "deviation " << (placement.dev < 0 ? "minus " : "") << std::abs(placement.dev);
}

class BouncingLogoPlacement : public BouncingLogo,
                              public ::testing::WithParamInterface<Placement> {};

// One logo row of a known texture row at a given deviation, into page A.
TEST_P(BouncingLogoPlacement, RowLandsAtItsCentredPlace) {
    const Placement& p = GetParam();
    unchain();
    build_width_tables();
    // Neighbouring columns differ, and a value returns only after 256 columns, so a row shifted by
    // one pixel fails the comparison.
    for (int column = 0; column < 262; ++column)
        logo.logo_texture[5 * 262 + column] = static_cast<std::uint8_t>(column * 7 + 3);
    constexpr int y = 200;
    // The row tables are filled by hand instead of by build_row_tables: with a height of 1, entry
    // 0 is the one that counts.
    logo.logo_top = y;
    logo.logo_height = 1;
    logo.width_deviation_table[0] = static_cast<std::int16_t>(p.dev);
    logo.row_offset_table[0] = 5 * 262;
    logo.draw_page = page_a;
    draw_logo_rows();

    // The middle stays in place whatever the width: 34 + 256 / 2 and 26 + 272 / 2 are both 162.
    const int width = 256 + p.dev;
    // A row is 288 pixels long at any width; from pixel width on it shows the filler column.
    for (int c = 0; c < 288; ++c)
        ASSERT_EQ(pixel(rig, page_a, p.first_x + c, y),
                  logo.logo_texture[5 * 262 + width_entry(width, c)])
            << "pixel " << c;
    // Left of the row lies the repaired strip in 32. Right of it comes the repaired panel in 34,
    // as far as the screen reaches.
    EXPECT_EQ(pixel(rig, page_a, p.first_x - 1, y), 32);
    const int after = p.first_x + 288;
    EXPECT_EQ(pixel(rig, page_a, after, y), after < screen_width ? 34 : untouched);
    // The phase is stored doubled. The map mask is left on the last of four planes counted from
    // the phase: phase 2 ends on plane 1, mask 2.
    EXPECT_EQ(logo.row_phase, 2 * p.phase);
    EXPECT_EQ(registers.sequencer[vga::seq_map_mask], 1 << ((p.phase + 3) % 4));
    for (int x = 0; x < logo_page_pixels; ++x)
        ASSERT_EQ(pixel(rig, page_b, x, y), untouched) << "page B x " << x;
}

INSTANTIATE_TEST_SUITE_P(WorkedPlacements, BouncingLogoPlacement,
                         ::testing::Values(Placement{0, 34, 2}, Placement{4, 32, 0},
                                           Placement{16, 26, 2}, Placement{-6, 37, 1}),
                         test_support::printed_name);

// Drawing the logo also repaints the band around it: rows 179 to 298 get 32 in the first 40
// columns, while 34 fills the rest of a row just down to 24 rows below the logo's top.
TEST_F(BouncingLogo, RepairCoversTheBandAndLeavesTheFloorRowsRightOfTheStrip) {
    unchain();
    build_width_tables();
    logo.draw_page = page_b;
    for (int height : {40, 95}) {
        rig.fill_planes(untouched);
        logo.logo_top = static_cast<std::int16_t>(274 - height);
        // The tables depend on logo_top, so they are built again for each height before drawing.
        build_row_tables();
        draw_logo_rows();
        const int full_repair_end = logo.logo_top + 24;
        EXPECT_EQ(full_repair_end, height == 40 ? 258 : 203);
        // Rows 178 and 299 lie just outside the band and must keep the fill.
        for (int y = 178; y <= 299; ++y)
            for (int x = 0; x < logo_page_pixels; ++x) {
                // The strip is tested before the panel, because its columns stay 32 in the fully
                // repaired rows too.
                std::uint8_t expected = untouched;
                if (y >= 179 && y <= 298 && x < 40)
                    expected = 32;
                else if (y >= 179 && y <= full_repair_end && x < screen_width)
                    expected = 34;
                // The logo's rows, from their first output pixel on.
                if (y >= logo.logo_top && y < 274 &&
                    x >= 34 - logo.width_deviation_table[y - logo.logo_top] / 2)
                    continue;
                ASSERT_EQ(pixel(rig, page_b, x, y), expected)
                    << "h " << height << " x " << x << " y " << y;
            }
    }
}

// Ink of the buffered glyph pixel g of glyph row t, from the font sheet.
bool glyph_ink(int n, int g, int t) {
    // The sheet is planar: the glyph's table entry is its first byte, the same in all four planes,
    // and any byte other than 0 is ink.
    const FontBlock& font = show_image.font_block;
    return font.font_sheet[g % 4][font.glyph_table[n] + font_sheet_row_bytes * t + g / 4] != 0;
}

TEST_F(BouncingLogo, GlyphLandsLeftOfTheCursorOverThePanelAndTwiceChangesNothing) {
    // text_x is the cursor as set, drawn_at the column where the glyph ends. Cursor 400 is too far
    // right and is held at 352.
    struct Cursor {
        int text_x, drawn_at, last_plane;
    };
    // The last plane is that of the pixel just left of drawn_at: for 33 that is pixel 32, plane 0.
    for (const Cursor cursor : {Cursor{32, 32, 3}, Cursor{33, 33, 0}, Cursor{400, 352, 3}}) {
        // Each cursor starts from the stored block and a newly drawn panel, so the glyph of the
        // round before is gone.
        show_image.logo_block = stored_logo;
        set_up_logo_screen();
        const auto panel = rig.planes();
        constexpr int glyph = 0, y = 100;
        // draw_glyph works on the buffered glyph, so the fetch has to come first.
        fetch_glyph(glyph);
        logo.text_x = static_cast<std::int16_t>(cursor.text_x);
        logo.text_y = y;
        logo.draw_page = page_a;
        draw_glyph();
        int ink = 0;
        for (int py = 0; py < screen_rows; ++py)
            for (int px = 0; px < logo_page_pixels; ++px) {
                const int g = px - (cursor.drawn_at - logo_glyph_width), t = py - y;
                const bool inked = g >= 0 && g < logo_glyph_width && t >= 0 &&
                                   t < logo_glyph_rows && glyph_ink(glyph, g, t);
                ink += inked;
                const auto before =
                    panel[static_cast<std::size_t>(px & 3)]
                         [static_cast<std::size_t>(page_a + row_bytes * py + (px >> 2))];
                // Pixels without ink must still hold the panel's byte, so the glyph is transparent
                // there.
                ASSERT_EQ(pixel(rig, page_a, px, py), inked ? 255 : before)
                    << "cursor " << cursor.text_x << " x " << px << " y " << py;
            }
        // A blank glyph would pass the loop above without proving anything.
        EXPECT_GT(ink, 40) << "the glyph has ink";
        // Both registers are left on the same plane, the map mask naming it by a bit and the read
        // map by its number.
        EXPECT_EQ(registers.sequencer[vga::seq_map_mask], 1 << cursor.last_plane);
        EXPECT_EQ(registers.graphics[vga::gc_read_map_select], cursor.last_plane);
        const auto once = rig.planes();
        draw_glyph();
        // Inked pixels are 255 already and the others are kept, so a second drawing has no effect.
        EXPECT_TRUE(rig.planes() == once) << "cursor " << cursor.text_x;
        EXPECT_EQ(logo.text_x, cursor.text_x) << "the cursor does not move";
    }
}

// One run of the whole scene, shared by the tests that look at it.
class BouncingLogoRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The other tests leave changed blocks behind, and the scene must start from the stored
        // ones.
        show_image.logo_block = stored_logo;
        show_image.font_block = stored_font;
        run = std::make_unique<SceneRig>();
        // Set before the scene starts, so entry 0 is the first retrace. The values are copied
        // because the scene overwrites them as it goes on.
        run->on_retrace = [](std::uint64_t) {
            seen.push_back({run->dac(), run->display_start(), show_image.logo_block.logo_top});
        };
        run_bouncing_logo();
        // A copy is needed because the other fixture puts the stored block back into show_image.
        logo_at_end = std::make_unique<LogoBlock>(show_image.logo_block);
    }
    static void TearDownTestSuite() {
        run.reset();
        logo_at_end.reset();
    }
    // The DAC once frame k (from 1) has done its palette steps.
    static const SceneRig::Palette& dac_after(int k) {
        // Frame k changes the palette after its own retrace, so the result is first seen at
        // retrace k + 1, which is entry k. Frame 561 has no later retrace, and the rig's final DAC
        // serves instead.
        return k < static_cast<int>(seen.size()) ? seen[static_cast<std::size_t>(k)].dac
                                                 : run->dac();
    }
    static int top_on(int k) { return seen[static_cast<std::size_t>(k - 1)].logo_top; }

    // What the scene left at each retrace it saw.
    struct Seen {
        SceneRig::Palette dac;
        std::uint16_t display_start;
        std::int16_t logo_top;
    };
    static inline std::unique_ptr<SceneRig> run;
    static inline std::vector<Seen> seen;
    static inline std::unique_ptr<LogoBlock> logo_at_end;
    // Bound when a test's object is made, which is after SetUpTestSuite has filled the pointers.
    const SceneRig& rig = *run;
    const LogoBlock& logo = *logo_at_end;
};

TEST_F(BouncingLogoRun, Lasts561FramesAndEndsBlackOnPageB) {
    EXPECT_EQ(rig.frames(), 561u);
    EXPECT_EQ(seen.size(), 561u);
    // The clock gains 2 a frame: 2 * 561 = 1122.
    EXPECT_EQ(logo.scene_clock, 1122);
    for (std::uint8_t v : rig.dac()) ASSERT_EQ(v, 0);
    EXPECT_EQ(rig.display_start(), page_b);
}

// A bounce lasts 38 frames: 19 from the low point at frame 15 to the high point at 34, and 19 back
// down to 53. At the low point the logo is 40 rows high, at the high point 95.
TEST_F(BouncingLogoRun, BouncesBetweenRows179And234) {
    for (int k : {15, 53, 91}) EXPECT_EQ(top_on(k), 234) << "frame " << k;
    for (int k : {34, 72}) EXPECT_EQ(top_on(k), 179) << "frame " << k;
    EXPECT_EQ(top_on(1), 194);
    // The way up does not mirror the way down: next to the low point the top is 233 before and 231
    // after.
    EXPECT_EQ(top_on(14), 233);
    EXPECT_EQ(top_on(16), 231);
    EXPECT_EQ(top_on(33), 180);
    EXPECT_EQ(top_on(35), 182);
    for (int k = 1; k <= 561; ++k) {
        ASSERT_GE(top_on(k), 179) << "frame " << k;
        ASSERT_LE(top_on(k), 234) << "frame " << k;
        // Frame 39 is the first with a frame one whole bounce earlier to compare with.
        if (k > 38) {
            ASSERT_EQ(top_on(k), top_on(k - 38)) << "frame " << k;
        }
    }
}

TEST_F(BouncingLogoRun, ShowsThePageJustDrawnFromFrame2) {
    // A frame's display start is the one set just before its retrace.
    for (int k = 1; k <= 561; ++k)
        ASSERT_EQ(seen[static_cast<std::size_t>(k - 1)].display_start, k % 2 ? page_b : page_a)
            << "frame " << k;
}

TEST_F(BouncingLogoRun, FadesInOver63FramesAndOutFromFrame526) {
    const auto& target = stored_logo.target_palette;
    const auto equals_target = [&](const SceneRig::Palette& dac) {
        return std::equal(dac.begin(), dac.end(), target);
    };
    for (std::uint8_t v : seen[0].dac) ASSERT_EQ(v, 0);
    EXPECT_FALSE(equals_target(dac_after(62)));
    // A DAC value is at most 63, so steps of one bring the brightest colours to their target at
    // frame 63 and not at 62.
    EXPECT_TRUE(equals_target(dac_after(63)));
    EXPECT_TRUE(equals_target(dac_after(525)));
    // The fade-out takes 3 off each value and stops at 0, so a value of 2 does not wrap around.
    for (int i = 0; i < 768; ++i)
        ASSERT_EQ(dac_after(526)[static_cast<std::size_t>(i)], target[i] < 3 ? 0 : target[i] - 3)
            << i;
    // Frames 526 to 545 make 20 steps and take off 60, so a 63 still stands at 3. Step 21, at
    // frame 546, brings it to 0.
    EXPECT_NE(std::count(dac_after(545).begin(), dac_after(545).end(), 0), 768);
    for (int k = 546; k <= 561; ++k)
        ASSERT_EQ(std::count(dac_after(k).begin(), dac_after(k).end(), 0), 768) << "frame " << k;
}

TEST_F(BouncingLogoRun, BothPagesCarryTheSameTextAboveTheBand) {
    // The ink of the 54 characters is added up from the font sheet. If the white pixels on the
    // page match that sum, the glyphs were drawn whole and do not cover each other.
    int ink = 0;
    for (int n = 0; n < 54; ++n)
        for (int t = 0; t < logo_glyph_rows; ++t)
            for (int g = 0; g < logo_glyph_width; ++g) ink += glyph_ink(n, g, t);
    int white = 0;
    // Row 179 is the highest top the logo reaches, so the rows above it hold just panel and text.
    for (int y = 0; y < 179; ++y)
        for (int x = 0; x < screen_width; ++x) {
            ASSERT_EQ(pixel(rig, page_a, x, y), pixel(rig, page_b, x, y)) << x << " " << y;
            const std::uint8_t c = pixel(rig, page_a, x, y);
            if (c == 255)
                ++white;
            else
                ASSERT_EQ(c, panel_colour(x, y)) << x << " " << y;
        }
    EXPECT_EQ(white, ink);
}

TEST(BouncingLogoArtwork, TextureUsesTheLogoColoursWithAPanelFillerColumn) {
    // Looks at the stored copy, so the tests that ran before have no influence.
    const LogoBlock& l = stored_logo;
    for (int y = 0; y < 62; ++y) {
        // The width tables point here for pixels past the logo's width, so the rest of a row comes
        // out in the panel's 34.
        EXPECT_EQ(l.logo_texture[262 * y + 261], 34) << "row " << y;
        for (int x = 0; x < 261; ++x) {
            const int c = l.logo_texture[262 * y + x];
            ASSERT_TRUE((c >= 1 && c <= 5) || (c >= 13 && c <= 31) || c == 34) << x << " " << y;
        }
    }
    // Grey ramp ends and panel shades.
    const std::pair<int, std::array<int, 3>> colours[] = {
        {0, {0, 0, 0}},     {24, {20, 20, 20}}, {31, {60, 60, 60}},
        {32, {14, 20, 14}}, {33, {11, 16, 11}}, {34, {17, 24, 17}},
        {35, {16, 22, 16}}, {36, {63, 63, 63}}, {255, {63, 63, 63}}};
    // Three bytes a colour, each a DAC level from 0 to 63; colours 36 and 255 are both full white.
    for (auto [colour, rgb] : colours)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(l.target_palette[3 * colour + k], rgb[static_cast<std::size_t>(k)]) << colour;
    // The palette in progress starts at 0, so the fade-in begins from black.
    for (std::uint8_t v : l.current_palette) ASSERT_EQ(v, 0);
}

}  // namespace
