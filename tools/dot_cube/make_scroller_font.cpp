// Remakes the dot cube's scroller font: a 222x62 indexed PNG holding 51
// character windows of 13x18 pixels in three bands (rows 0, 21 and 42), and
// the glyph map that says where each character's window lies.
//
// The glyphs are DejaVu Sans Bold, rendered squeezed to half height because
// the band shows every memory row on one of 400 scan lines, then shaded with
// the scene's four golds: a bright rim on top, a deep rim below and a
// gradient in between.
//
// Build and run it as tools/dot_cube/README.md shows.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int picture_width = 222;
constexpr int picture_height = 62;
constexpr int window_width = 13;
constexpr int window_height = 18;
constexpr int windows_per_band = 17;
constexpr std::array<int, 3> band_top_rows = {0, 21, 42};

// One character per window, band by band; the last window stays blank (the
// space), and so does the last column of every window (the gap between
// characters).
const std::string charset = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?'-:()/&+\"; ";

constexpr std::uint8_t background = 1;
constexpr std::uint8_t shade_pale = 2;   // 60, 52, 28
constexpr std::uint8_t shade_deep = 3;   // 60, 44, 0
constexpr std::uint8_t shade_gold = 4;   // 60, 44, 8
constexpr std::uint8_t shade_cream = 5;  // 60, 56, 40

// The cube scene's palette, 6-bit components; every other entry is black.
struct Colour {
    int index, red, green, blue;
};
constexpr std::array<Colour, 10> scene_colours = {{{1, 6, 6, 16},
                                                   {2, 60, 52, 28},
                                                   {3, 60, 44, 0},
                                                   {4, 60, 44, 8},
                                                   {5, 60, 56, 40},
                                                   {6, 60, 48, 18},
                                                   {16, 62, 56, 4},
                                                   {17, 8, 8, 20},
                                                   {18, 34, 34, 34},
                                                   {19, 32, 32, 32}}};

// The ink of one glyph inside its window, true where the glyph covers.
using Ink = std::array<std::array<bool, window_width>, window_height>;

constexpr int ink_columns = window_width - 1;
constexpr int cap_top_row = 1;
constexpr int baseline_row = 17;  // first row below the capitals
constexpr int max_pixel_width = 16;

// Renders one character so that its capitals fill rows 1..16 and its ink fits
// in the first 12 columns, centred; narrower face widths are tried until the
// widest letters fit.
Ink render_glyph(FT_Face face, char character) {
    Ink ink{};
    if (character == ' ') return ink;
    const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
    if (glyph == 0) throw std::runtime_error(std::string("no glyph for ") + character);
    for (int pixel_width = max_pixel_width; pixel_width > 4; --pixel_width) {
        // 8x oversampling, then a coverage threshold: crisp, evenly weighted strokes.
        constexpr int oversample = 8;
        const int cap_height_rows = baseline_row - cap_top_row;
        // DejaVu's capitals are 0.729 em high.
        const FT_UInt pixel_height =
            static_cast<FT_UInt>(cap_height_rows * oversample * 1000 / 729);
        FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(pixel_width * oversample), pixel_height);
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_RENDER))
            throw std::runtime_error("cannot render glyph");
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int left = face->glyph->bitmap_left;
        const int top = face->glyph->bitmap_top;
        const int width = (static_cast<int>(bitmap.width) + oversample - 1) / oversample + 1;
        if (width > ink_columns + 1 && pixel_width > 6) continue;

        // Coverage per output pixel, aligned so the baseline falls on a pixel edge.
        std::vector<std::array<int, window_width + 8>> coverage(window_height);
        const int origin_x = left - (left % oversample + oversample) % oversample;
        for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
            const int row = baseline_row * oversample - top + y;
            if (row < 0 || row >= window_height * oversample) continue;
            for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
                const int column = (left - origin_x + x) / oversample;
                if (column >= window_width + 8) continue;
                coverage[row / oversample][column] += bitmap.buffer[y * bitmap.pitch + x];
            }
        }
        Ink drawn{};
        int first = window_width + 8, last = -1;
        const int full = 255 * oversample * oversample;
        for (int row = 0; row < window_height; ++row)
            for (int column = 0; column < window_width + 8; ++column)
                if (coverage[row][column] * 100 >= full * 42) {
                    first = std::min(first, column);
                    last = std::max(last, column);
                }
        if (last < 0) return ink;
        const int used = last - first + 1;
        if (used > ink_columns) continue;
        const int shift = (ink_columns - used) / 2 - first;
        for (int row = 0; row < window_height; ++row)
            for (int column = first; column <= last; ++column)
                if (coverage[row][column] * 100 >= full * 42) drawn[row][column + shift] = true;
        return drawn;
    }
    throw std::runtime_error(std::string("glyph too wide: ") + character);
}

bool inked(const Ink& ink, int row, int column) {
    return row >= 0 && row < window_height && column >= 0 && column < window_width &&
           ink[row][column];
}

// Cream where light falls on a top or left edge, deep gold under the bottom
// edges, and pale gold fading to gold down the body.
std::uint8_t shade(const Ink& ink, int row, int column) {
    if (!inked(ink, row - 1, column)) return shade_cream;
    if (!inked(ink, row + 1, column)) return shade_deep;
    if (!inked(ink, row, column - 1) && row < 9) return shade_cream;
    if (!inked(ink, row, column + 1) && row >= 9) return shade_deep;
    return row < 9 ? shade_pale : shade_gold;
}

void write_png(const std::string& path, const std::vector<std::uint8_t>& pixels) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, picture_width, picture_height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 256> palette{};
    const auto expand = [](int v) { return static_cast<png_byte>((v * 255 + 31) / 63); };
    for (const Colour& c : scene_colours)
        palette[c.index] = {expand(c.red), expand(c.green), expand(c.blue)};
    for (int grey = 20; grey <= 24; ++grey) {
        const int v = 32 - 2 * (grey - 19);
        palette[grey] = {expand(v), expand(v), expand(v)};
    }
    for (int panel = 39; panel <= 231; ++panel) palette[panel] = {expand(8), expand(8), expand(20)};
    png_set_PLTE(png, info, palette.data(), 256);
    png_write_info(png, info);
    for (int row = 0; row < picture_height; ++row)
        png_write_row(png, pixels.data() + row * picture_width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FONT.ttf ASSETS_FOLDER\n", argv[0]);
        return 2;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<std::uint8_t> pixels(picture_width * picture_height, background);
    for (std::size_t slot = 0; slot < charset.size(); ++slot) {
        const Ink ink = render_glyph(face, charset[slot]);
        const int top = band_top_rows[slot / windows_per_band];
        const int left = static_cast<int>(slot % windows_per_band) * window_width;
        for (int row = 0; row < window_height; ++row)
            for (int column = 0; column < window_width; ++column)
                if (ink[row][column])
                    pixels[(top + row) * picture_width + left + column] = shade(ink, row, column);
    }
    const std::string folder = argv[2];
    write_png(folder + "/dot_cube_scroller_font.png", pixels);
    // The glyph map: each character with the row and column of its window.
    FILE* map = std::fopen((folder + "/dot_cube_scroller_font.map").c_str(), "wb");
    if (!map) return 1;
    std::fprintf(map, "# character, font row and column of its 13x18 window\n");
    for (std::size_t slot = 0; slot < charset.size(); ++slot) {
        const int top = band_top_rows[slot / windows_per_band];
        const int left = static_cast<int>(slot % windows_per_band) * window_width;
        if (charset[slot] == ' ')
            std::fprintf(map, "space %d %d\n", top, left);
        else
            std::fprintf(map, "%c %d %d\n", charset[slot], top, left);
    }
    std::fclose(map);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
