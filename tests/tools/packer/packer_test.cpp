// The packer's layouts and the faults in an asset that must stop the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/support/printed_name.h"
#include "tests/support/support.h"
#include "tools/packer/indexed_png.h"
#include "tools/packer/layouts.h"
#include "tools/packer/pack_error.h"

namespace {

using packer::IndexedPicture;

// The packer's 6-bit to 8-bit rule, stated here on its own so that the tests do not lean on the
// code they check: 5 gives 1306 / 63 = 20, 6 gives 24, and 63 gives 255.
std::uint8_t expand(int v) {
    return static_cast<std::uint8_t>((v * 255 + 31) / 63);
}

// A picture whose pixel (x, y) has colour (x + y) mod colours, with a grey
// ramp palette in exact 6-bit expansions.
IndexedPicture ramp_picture(int width, int height, int colours) {
    IndexedPicture picture{width, height, {}, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(static_cast<std::uint8_t>((x + y) % colours));
    for (int c = 0; c < colours; ++c) {
        // The ramp starts again after 64 colours, so colour 64 is black like colour 0.
        const std::uint8_t v = expand(c % 64);
        picture.palette.push_back({v, v, v});
    }
    return picture;
}

void write_text(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Gives each test a folder of its own, which holds the assets it writes and the header the packer
// makes, so tests can run side by side.
class PackerTest : public testing::Test {
  protected:
    std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

    // Runs the packer as the build does; returns its exit code and message.
    test_support::RunResult pack(const std::vector<std::string>& arguments) const {
        std::vector<std::string> all = arguments;
        // Each run gets the same array name and output file, so a test passes only the command,
        // the asset and that command's options.
        all.insert(all.end(), {"--name", "packed", "--output", file("packed.h").string()});
        return test_support::run(KRV_PACKER, all);
    }

    test_support::TempFolder folder_;
};

// Writes a picture and reads it back. The palette has to return with its 7 entries, neither padded
// nor cut, since the whole vectors are compared.
TEST_F(PackerTest, PicturesSurviveTheRoundTripThroughPng) {
    const IndexedPicture written = ramp_picture(12, 5, 7);
    packer::write_indexed_png(file("ramp.png"), written);
    const IndexedPicture read = packer::read_indexed_png(file("ramp.png"));
    EXPECT_EQ(read.width, 12);
    EXPECT_EQ(read.height, 5);
    EXPECT_EQ(read.pixels, written.pixels);
    EXPECT_EQ(read.palette, written.palette);
}

// Plane p takes the pixels with x mod 4 = p. Plane 3, for example, takes x = 3 and 7: colours 3
// and 7 from row 0, then 4 and 8 from row 1, the last four bytes expected.
TEST_F(PackerTest, PlanarOrderPutsEachPlanesRowsTogether) {
    const IndexedPicture picture = ramp_picture(8, 2, 16);
    const auto bytes = packer::planar_order(file("p.png"), picture);
    // Plane 0: x = 0, 4 of rows 0 and 1; then plane 1, and so on.
    const std::vector<std::uint8_t> expected = {0, 4, 1, 5, 1, 5, 2, 6, 2, 6, 3, 7, 3, 7, 4, 8};
    EXPECT_EQ(bytes, expected);
    // A width of 6 does not divide evenly among four planes and has to be refused.
    EXPECT_THROW(packer::planar_order(file("p.png"), ramp_picture(6, 2, 4)), packer::PackError);
}

// Checks both directions. Each byte that is accepted must be the expansion of the value returned,
// exactly 64 of the 256 may be accepted, and each 6-bit value must come back from its expansion. A
// negative result marks a byte that is no expansion.
TEST_F(PackerTest, EverySixBitValueIsRecognisedInItsEightBitForm) {
    int exact = 0;
    for (int e = 0; e < 256; ++e) {
        const int v = packer::six_bit_value(static_cast<std::uint8_t>(e));
        if (v < 0) continue;
        ++exact;
        EXPECT_EQ(expand(v), e);
    }
    EXPECT_EQ(exact, 64);
    for (int v = 0; v < 64; ++v) EXPECT_EQ(packer::six_bit_value(expand(v)), v);
}

// A glyph's entry is row * 4662 + column * 13, so the space at row 2, column 16 gives 9324 + 208 =
// 9532. The first line of the map is a comment, and É takes two bytes in the file but one entry in
// the table.
TEST_F(PackerTest, GlyphTablesFollowTheGlyphMap) {
    write_text(file("glyphs.txt"), "# cells\nA 0 0\nB 0 1\nÉ 1 0\nspace 2 16\n");
    write_text(file("text.txt"), "AB É\nBA\n");
    const auto map = packer::read_glyph_map(file("glyphs.txt"), 4662, 13);
    // With U' ' as the joiner, the line break between É and B becomes a space, which makes 7
    // entries; the break at the end of the text adds none. With 0, as in the last check, lines
    // join directly and 6 remain.
    const auto joined = packer::glyph_table(file("text.txt"), map, file("glyphs.txt"), U' ', 7);
    const std::vector<std::uint16_t> expected = {0, 13, 9532, 4662, 9532, 13, 0};
    EXPECT_EQ(joined, expected);
    EXPECT_EQ(packer::glyph_table(file("text.txt"), map, file("glyphs.txt"), 0, 6).size(), 6u);
}

// An 8x4 picture gives 32 bytes. Row 0 holds 0 to 7 and row 1 starts again at 1, which is the run
// of numbers looked for in the header.
TEST_F(PackerTest, AGoodAssetPacksIntoAHeader) {
    packer::write_indexed_png(file("good.png"), ramp_picture(8, 4, 64));
    const auto result =
        pack({"rows", file("good.png").string(), "--size", "8x4", "--colours", "0-63"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::ifstream header(file("packed.h"));
    const std::string text{std::istreambuf_iterator<char>(header), {}};
    EXPECT_NE(text.find("inline constexpr std::uint8_t packed[32] = {"), std::string::npos) << text;
    EXPECT_NE(text.find("0,1,2,3,4,5,6,7,1,2"), std::string::npos) << text;
}

// Each fault stops the packer with a message that names the file at fault.
struct Fault {
    // Has to differ from case to case even after `printed_name` has turned its spaces into
    // underscores, because it becomes the test's name.
    const char* what;
    std::vector<std::string> arguments;  // "@" stands for the folder
    const char* faulty_file;
    // Only a part of what the packer prints; the path in front of it is checked separately.
    const char* message;
};

// googletest finds this function through the argument's type and uses it to print a case, so
// "wrong size" ends up as wrong_size in the test's name.
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.what;
}

class PackerFaultTest : public PackerTest, public testing::WithParamInterface<Fault> {};

// Writes the full set of assets for each case, runs the packer with that case's arguments, and
// expects exit code 1, a single line that names the faulty file, and no header.
TEST_P(PackerFaultTest, FailsNamingTheFile) {
    IndexedPicture off_palette = ramp_picture(8, 4, 64);
    off_palette.palette[5][1] = 21;  // 20 and 24 are expansions of 5 and 6; 21 is none
    packer::write_indexed_png(file("good.png"), ramp_picture(8, 4, 64));
    packer::write_indexed_png(file("off_palette.png"), off_palette);
    packer::write_indexed_png(file("short_palette.png"), ramp_picture(8, 4, 16));
    // The map knows only A and the space, which leaves the Q of text.txt without a glyph.
    write_text(file("glyphs.txt"), "A 0 0\nspace 0 1\n");
    write_text(file("text.txt"), "A AQ\n");
    // Three characters once the final line break is left out: right for a count of 3, wrong for a
    // count of 5.
    write_text(file("short.txt"), "A A\n");
    // 1,789,570 rows of 2,400 bytes wrap round 32 bits to offset 704.
    write_text(file("far_glyphs.txt"), "A 1789570 0\n");
    write_text(file("not_a_png.png"), "GIF89a");
    // Noise hardly compresses: 4096 pixels of 6 random bits need about 3 KB, so a cut at 2048
    // bytes falls inside the pixel data. A plain ramp would shrink to far less than that.
    IndexedPicture noise = ramp_picture(64, 64, 64);
    // A multiplicative generator that wraps at 32 bits. The shift by 26 keeps its top 6 bits, so
    // each pixel lies in 0 to 63, and the fixed seed makes the same picture in each run.
    std::uint32_t seed = 1;
    for (std::uint8_t& pixel : noise.pixels)
        pixel = static_cast<std::uint8_t>((seed *= 69069u) >> 26);
    packer::write_indexed_png(file("cut_short.png"), noise);
    std::filesystem::resize_file(file("cut_short.png"), 2048);  // of about 3.5 KB

    std::vector<std::string> arguments;
    for (std::string a : GetParam().arguments) {
        // "@good.png" becomes the path of good.png in this test's folder. front() needs at least
        // one character, so a case must not list an empty argument.
        if (a.front() == '@') a = (folder_.path() / a.substr(1)).string();
        arguments.push_back(a);
    }
    const auto result = pack(arguments);
    EXPECT_EQ(result.exit_code, 1) << GetParam().what;
    // The colon and space right after the path tie the message to this file. It matters where a
    // command reads two files, as `text` does with its text and its glyph map.
    EXPECT_NE(result.err.find(file(GetParam().faulty_file).string() + ": "), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1)
        << "one line: " << result.err;
    // A header left behind after a fault could be taken by the build for a good one.
    EXPECT_FALSE(std::filesystem::exists(file("packed.h")));
}

// The ramp fixes the pixels named in the messages. In 8x4 the highest colour is 7 + 3 = 10, found
// only in the last pixel, so the range 0-9 fails at (7, 3) alone. With the set 0,255 the pixel (0,
// 0) passes and (1, 0), colour 1, is the first to fail.
INSTANTIATE_TEST_SUITE_P(
    Faults, PackerFaultTest,
    testing::Values(Fault{"wrong size",
                          {"rows", "@good.png", "--size", "320x200", "--colours", "0-255"},
                          "good.png",
                          "is 8x4 pixels, expected 320x200"},
                    Fault{"colour outside the range",
                          {"rows", "@good.png", "--size", "8x4", "--colours", "0-9"},
                          "good.png",
                          "pixel (7, 3) has colour 10"},
                    Fault{"planar colour outside the set",
                          {"planar", "@good.png", "--size", "8x4", "--colours", "0,255"},
                          "good.png",
                          "pixel (1, 0) has colour 1"},
                    Fault{"palette entry that is no 6-bit value",
                          {"palette", "@off_palette.png", "--entries", "64"},
                          "off_palette.png",
                          "palette colour 5 has G = 21"},
                    Fault{"palette too short",
                          {"palette", "@short_palette.png", "--entries", "256"},
                          "short_palette.png",
                          "has a palette of 16 colours"},
                    Fault{"glyph missing from the font",
                          {"text", "@text.txt", "--glyphs", "@glyphs.txt", "--row-stride", "2400",
                           "--column-stride", "4", "--count", "4"},
                          "text.txt",
                          "'Q' has no glyph in the font"},
                    Fault{"glyph far outside the font",
                          {"text", "@short.txt", "--glyphs", "@far_glyphs.txt", "--row-stride",
                           "2400", "--column-stride", "4", "--count", "3"},
                          "far_glyphs.txt",
                          "line 1: the glyph lies outside the font"},
                    Fault{"text of the wrong length",
                          {"text", "@short.txt", "--glyphs", "@glyphs.txt", "--row-stride", "2400",
                           "--column-stride", "4", "--count", "5"},
                          "short.txt",
                          "holds 3 characters, expected exactly 5"},
                    Fault{"not a PNG",
                          {"rows", "@not_a_png.png", "--size", "8x4", "--colours", "0-255"},
                          "not_a_png.png",
                          "is not a readable PNG"},
                    // libpng gives up in the middle of the pixels.
                    Fault{"picture data cut short",
                          {"rows", "@cut_short.png", "--size", "64x64", "--colours", "0-255"},
                          "cut_short.png",
                          "is not a readable PNG"}),
    test_support::printed_name);

}  // namespace
