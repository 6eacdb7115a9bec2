// The stored contents of the show's data blocks: the computed tables, the
// stored state, and the bytes where the layout puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "show/show_image.h"

namespace {

// A word of the image read as bytes, the way the layout defines it.
template <typename Block>
int word_at(const Block& block, std::size_t offset) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&block);
    // Joins the low byte first, then sign-extends: DCh, FCh gives FCDCh, which is -804. Reading
    // bytes also works at odd offsets. A stored word above 32767 comes back negative, and the
    // caller must keep offset + 1 inside the block.
    return static_cast<std::int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The image's blocks as bytes, so that tests can look at given offsets.
const std::uint8_t* image_bytes() {
    return reinterpret_cast<const std::uint8_t*>(&show_image);
}

TEST(SineTables, EveryEntryIsTheNearestIntegerTo32767TimesTheSine) {
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 256; ++i) {
        // 256 entries make a full turn, so entry 64 is the quarter turn with 32767. Entry 1 is
        // 32767 * sin(2 * pi / 256), about 804.1, stored as 804.
        const auto expected = std::lround(32767 * std::sin(2 * pi * i / 256));
        ASSERT_EQ(show_image.cube_block.sine_table[i], expected) << "entry " << i;
        ASSERT_EQ(show_image.texture_block.sine_table[i], expected) << "entry " << i;
        ASSERT_EQ(show_image.second_zooming_picture_block.sine_table[i], expected) << "entry " << i;
    }
}

TEST(SineTables, HoldTheSampleValues) {
    struct Sample {
        int entry, value;
    };
    for (const Sample s : {Sample{0, 0},
                           {1, 804},
                           {2, 1608},
                           {3, 2410},
                           {32, 23170},
                           {64, 32767},
                           {128, 0},
                           {192, -32767},
                           {255, -804}})
        EXPECT_EQ(show_image.cube_block.sine_table[s.entry], s.value) << "entry " << s.entry;
    // The table lies at an odd offset of the cube block: check the bytes too.
    EXPECT_EQ(word_at(show_image.cube_block, 0x369 + 2 * 64), 32767);
    // The last word of the table: 369h + 2 * 255 = 567h, just before the dot list at 569h.
    EXPECT_EQ(word_at(show_image.cube_block, 0x369 + 2 * 255), -804);
    // The half table has the same step as the full one but covers only half a turn: entry 16 is
    // 22.5 degrees in both, and entry 128 closes the half turn at 0.
    for (const Sample s : {Sample{0, 0}, {16, 12539}, {64, 32767}, {115, 10278}, {128, 0}})
        EXPECT_EQ(show_image.logo_block.half_sine_table[s.entry], s.value) << "entry " << s.entry;
}

// Each axis has 8 positions from -35 to 35 in steps of 10, with x running fastest, then y, then z.
// The 256 dots are the four z layers from -35 to -5, half of the 512 lattice points.
TEST(CubeBlock, DotListCoversHalfTheLatticeInItsOrder) {
    const auto& dots = show_image.cube_block.dot_list;
    EXPECT_EQ(dots[0].x, -35);
    EXPECT_EQ(dots[0].y, -35);
    EXPECT_EQ(dots[0].z, -35);
    const auto& last = dots[255];
    EXPECT_EQ(last.x, 35);
    EXPECT_EQ(last.y, 35);
    EXPECT_EQ(last.z, -5);
    // Layer 2, row 3, column 5: z = -35 + 20, y = -35 + 30 and x = -35 + 50.
    const auto& record = dots[64 * 2 + 8 * 3 + 5];
    EXPECT_EQ(record.x, 15);
    EXPECT_EQ(record.y, -5);
    EXPECT_EQ(record.z, -15);
    // A record is three words, 6 bytes, with x first, so this is the x of the last dot seen
    // through the layout.
    EXPECT_EQ(word_at(show_image.cube_block, 0x569 + 6 * 255), 35);
}

TEST(CubeBlock, StoredStateSitsAtItsOffsets) {
    const auto& cube = show_image.cube_block;
    EXPECT_EQ(word_at(cube, 0x2399), 256);  // eye_distance
    EXPECT_EQ(cube.angle_step_1, 1);
    EXPECT_EQ(cube.angle_step_2, 1);
    EXPECT_EQ(cube.panel_colour, 183);
    // Compared through the member: word_at would return this word as -5920.
    EXPECT_EQ(cube.band_start, 59616);
    EXPECT_EQ(cube.glyph_pointer, 9531);
    EXPECT_EQ(cube.text_end_flag, 0);
    for (int i = 316; i <= 357; ++i) EXPECT_EQ(cube.scroll_text[i], 9532) << i;
    for (int i = 358; i <= 362; ++i) EXPECT_EQ(cube.scroll_text[i], 0) << i;
    const std::uint8_t expected_17[] = {8, 8, 20};
    // A palette holds three bytes per colour, so colour n starts at byte 3 * n. Colours 17 and 231
    // are expected to hold the same shade.
    EXPECT_EQ(0, std::memcmp(&cube.scene_palette[3 * 17], expected_17, 3));
    EXPECT_EQ(0, std::memcmp(&cube.scene_palette[3 * 231], expected_17, 3));
    EXPECT_EQ(cube.scene_palette[3 * 24], 22);
    EXPECT_EQ(cube.scene_palette[3 * 232], 0);
    EXPECT_EQ(cube.scene_palette[3 * 255], 0);
}

// 255 marks a pixel outside the disc. Inside, the checked values fit 128 * k / width rounded down,
// where k counts from the row's first inside pixel: in row 0, 17 wide, k = 4 gives 30 and k = 16
// gives 120. In row 77, 155 wide, k = 154 gives 127.
TEST(BallTableBlock, StoredURowsFollowTheDisc) {
    const auto& u = show_image.ball_table_block.u_table;
    // Row 0: 17 inside pixels at columns 69..85.
    EXPECT_EQ(u[0][68], 255);
    EXPECT_EQ(u[0][69], 0);
    EXPECT_EQ(u[0][70], 7);
    EXPECT_EQ(u[0][71], 15);
    EXPECT_EQ(u[0][72], 22);
    EXPECT_EQ(u[0][73], 30);
    EXPECT_EQ(u[0][84], 112);
    EXPECT_EQ(u[0][85], 120);
    EXPECT_EQ(u[0][86], 255);
    // Row 77: the full 155 pixels.
    const int row_77[] = {0, 0, 1, 2, 3, 4, 4, 5};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(u[77][x], row_77[x]) << x;
    EXPECT_EQ(u[77][154], 127);
    // The disc is at most 155 wide, so the last five columns of a 160-entry row are outside in
    // every stored row.
    for (int y = 0; y < 78; ++y)
        for (int x = 155; x < 160; ++x) ASSERT_EQ(u[y][x], 255) << x << "," << y;
    // Rows 69..77 are 155 wide; their inside entries never hold 255.
    for (int x = 0; x < 155; ++x) ASSERT_NE(u[69][x], 255) << x;
}

TEST(TextureBlock, StoredPaletteAndState) {
    const auto& t = show_image.texture_block;
    EXPECT_EQ(word_at(t, 0xA644), 82);       // draw_page
    // Five words after draw_page, so a member added or resized between the two shifts this one and
    // fails here.
    EXPECT_EQ(word_at(t, 0xA644 + 10), 32);  // v_phase
    const std::uint8_t colour_20[] = {20, 40, 0};
    const std::uint8_t colour_30[] = {32, 32, 32};
    // Bytes 60 and 90 are where colours 20 and 30 start; byte 93 below is the red of colour 31.
    EXPECT_EQ(0, std::memcmp(&t.target_palette[60], colour_20, 3));
    EXPECT_EQ(0, std::memcmp(&t.target_palette[90], colour_30, 3));
    EXPECT_EQ(t.target_palette[93], 0);
}

TEST(BounceBlock, StoredState) {
    const auto& b = show_image.bounce_block;
    EXPECT_EQ(b.ball_width, 128);
    EXPECT_EQ(b.ball_height, 105);
    EXPECT_EQ(b.ball_left, 24);
    EXPECT_EQ(b.ball_top, 100);
    EXPECT_EQ(b.top_copy, 20);
    EXPECT_EQ(b.ball_bottom, 100);
    EXPECT_EQ(b.right_wipe_plane, 3);
    EXPECT_EQ(b.ball_gravity, 8);
    // Read at its byte offset to pin the layout as well as the value; right_page_start below lies
    // 80 higher.
    EXPECT_EQ(word_at(b, 14344), 32000);
    EXPECT_EQ(b.right_page_start, 32080);
    const std::uint8_t wall[] = {33, 0, 52};
    EXPECT_EQ(0, std::memcmp(&b.palette[30], wall, 3));
}

TEST(ZoomingPictureBlocks, StoredPalettesTablesAndState) {
    const auto& z = show_image.second_zooming_picture_block;
    EXPECT_EQ(z.zoom_factor, 256);
    EXPECT_EQ(z.zoom_draw_offset, 82);
    EXPECT_EQ(z.zoom_base, 384);
    EXPECT_EQ(word_at(z, 3631), 0);  // zoom_angle, after the odd fade_step byte
    // Follows zoom_angle directly. Both words sit at odd offsets, so padding inserted after the
    // single fade_step byte would move them and break these two checks.
    EXPECT_EQ(word_at(z, 3633), 384);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(z.plane_offset_table[p], 96 * p);
    // 63 is the largest 6-bit DAC component, so the flash palette is all white, and the fade-in
    // palette below starts all black.
    for (std::uint8_t v : z.flash_palette) ASSERT_EQ(v, 63);
    for (std::uint8_t v : z.fade_in_palette) ASSERT_EQ(v, 0);
    // These four checks step through red, green, blue and red again of colours 252 to 255, so a
    // shift by one component would show.
    EXPECT_EQ(z.zoom_target_palette[3 * 252], 17);
    EXPECT_EQ(z.zoom_target_palette[3 * 253 + 1], 22);
    EXPECT_EQ(z.zoom_target_palette[3 * 254 + 2], 31);
    EXPECT_EQ(z.zoom_target_palette[3 * 255], 63);
}

TEST(LogoBlock, StoredStateAndConstantTables) {
    const auto& l = show_image.logo_block;
    EXPECT_EQ(l.logo_height, 80);
    EXPECT_EQ(l.logo_velocity, 3);
    EXPECT_EQ(l.draw_page, 88);
    EXPECT_EQ(l.logo_top, 194);
    // The stored logo stands on the floor: top 194 plus height 80 is row 274. Change one of the
    // three and the others must follow.
    EXPECT_EQ(l.floor_row, 274);
    EXPECT_EQ(l.text_x, 32);
    EXPECT_EQ(l.text_y, 70);
    const int offsets[] = {0, 144, 288, 432};
    // Each word is a sequencer index in the low byte, 2 for the map mask, and the plane's bit in
    // the high byte. The four planes come twice, so a run of planes can start at any of them and
    // go on without wrapping the index.
    const int masks[] = {0x0102, 0x0202, 0x0402, 0x0802, 0x0102, 0x0202, 0x0402, 0x0802};
    // A step of 1 stands at entries 0 and 4, where the masks return to plane 0: the address moves
    // on once per four planes.
    const int steps[] = {1, 0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l.plane_sub_table_offsets[i], offsets[i]);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(l.map_mask_words[i], masks[i]) << i;
        EXPECT_EQ(l.address_steps[i], steps[i]) << i;
    }
    EXPECT_EQ(l.target_palette[3 * 34 + 1], 24);
    EXPECT_EQ(l.target_palette[3 * 36], 63);
    EXPECT_EQ(l.target_palette[3 * 255 + 2], 63);
}

TEST(ShowImage, BlocksFollowEachOtherInImageOrder) {
    const std::uint8_t* base = image_bytes();
    // Turns a block's address into its distance from the start of the image.
    const auto at = [&](const void* block) {
        return static_cast<std::size_t>(static_cast<const std::uint8_t*>(block) - base);
    };
    EXPECT_EQ(at(&show_image.first_zooming_picture_block), 0u);
    EXPECT_EQ(at(&show_image.palette_set), 208304u);
    // Adds the block's size to its start, so this pins the block's end and catches a change in its
    // length as well as in its position.
    EXPECT_EQ(at(&show_image.cube_block) + sizeof(CubeBlock), 405568u);
    // The palette set: current palette stored black.
    for (std::uint8_t v : show_image.palette_set.current_palette) ASSERT_EQ(v, 0);
}

TEST(TitlePictures, PalettesAreDacValues) {
    // A DAC component has 6 bits, so a byte above 63 could not be a valid colour value.
    for (std::uint8_t v : show_image.palette_set.first_picture_palette) ASSERT_LE(v, 63);
    for (std::uint8_t v : show_image.palette_set.second_picture_palette) ASSERT_LE(v, 63);
}

}  // namespace
