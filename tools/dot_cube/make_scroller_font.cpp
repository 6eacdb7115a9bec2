// Remakes the dot cube's scroller font: a 222x62 indexed PNG holding 51
// character windows of 13x18 pixels in three bands (rows 0, 21 and 42), and
// the glyph map that says where each character's window lies.
//
// The glyphs are DejaVu Sans Condensed Bold, set for the band's 320x400
// pixels (0.6 times as tall as wide on a 4:3 screen) so that they stand
// upright as seen, with room below the baseline for J and Q, then shaded
// with the scene's four golds: a bright rim on top, a deep rim below and a
// gradient in between.
//
// Build and run it as tools/dot_cube/README.md shows.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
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
constexpr int cap_top_row = 0;
// The first row below the capitals: J and Q reach four rows below it.
constexpr int baseline_row = 14;
constexpr int cap_middle_row = (cap_top_row + baseline_row) / 2;
// The band is shown in 320x400, where a pixel is 0.6 times as tall as it is
// wide on a 4:3 screen: the face is set 0.6 times as wide, in pixels, as it
// is tall, so that it stands upright as it is seen.
constexpr double pixel_aspect = 0.6;
// DejaVu's capitals are 0.729 em high.
constexpr double cap_height_em = 0.729;
// Stems are thickened sideways (in 1/64 pixels of the oversampled face), so
// that the narrow columns still give every vertical stroke two pixels (192:
// three eighths of a pixel of the window).
constexpr int stem_emboldening = 192;
constexpr int oversample = 8;
constexpr int coverage_threshold_percent = 42;

// One character at a face height in oversampled pixels: its ink, or nothing
// when it leaves the window's rows at that height.
std::optional<Ink> render_glyph_at(FT_Face face, char character, FT_UInt pixel_height) {
    const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
    if (glyph == 0) throw std::runtime_error(std::string("no glyph for ") + character);
    for (double squeeze = 1.0; squeeze > 0.5; squeeze -= 0.05) {
        const auto pixel_width = static_cast<FT_UInt>(pixel_height * pixel_aspect * squeeze + 0.5);
        FT_Set_Pixel_Sizes(face, pixel_width, pixel_height);
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
            FT_Outline_EmboldenXY(&face->glyph->outline, stem_emboldening, 0) ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
            throw std::runtime_error("cannot render glyph");
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int left = face->glyph->bitmap_left;
        const int top = face->glyph->bitmap_top;

        // Coverage per output pixel, aligned so the baseline falls on a pixel edge.
        constexpr int columns = window_width + 8;
        std::vector<std::array<int, columns>> coverage(window_height + 8);
        const int origin_x = left - (left % oversample + oversample) % oversample;
        for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
            const int row = baseline_row * oversample - top + y + 4 * oversample;
            if (row < 0 || row >= (window_height + 8) * oversample) return std::nullopt;
            for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
                const int column = (left - origin_x + x) / oversample;
                if (column >= columns) throw std::runtime_error("glyph too wide");
                coverage[row / oversample][column] += bitmap.buffer[y * bitmap.pitch + x];
            }
        }
        const int full = 255 * oversample * oversample;
        auto covered = [&](int row, int column) {
            return coverage[row + 4][column] * 100 >= full * coverage_threshold_percent;
        };
        int first = columns, last = -1;
        for (int row = -4; row < window_height + 4; ++row)
            for (int column = 0; column < columns; ++column)
                if (covered(row, column)) {
                    if (row < 0 || row >= window_height) return std::nullopt;
                    first = std::min(first, column);
                    last = std::max(last, column);
                }
        Ink ink{};
        if (last < 0) return ink;
        const int used = last - first + 1;
        if (used > ink_columns) continue;
        const int shift = (ink_columns - used) / 2 - first;
        for (int row = 0; row < window_height; ++row)
            for (int column = first; column <= last; ++column)
                if (covered(row, column)) ink[row][column + shift] = true;
        return ink;
    }
    throw std::runtime_error(std::string("glyph too wide: ") + character);
}

// Renders one character in its window: capitals fill rows 0..13, and the
// ink fits in the first 12 columns, centred. A glyph too wide for them is set
// narrower until it fits, one too tall (the brackets) smaller, so that every
// glyph is whole inside its window.
Ink render_glyph(FT_Face face, char character) {
    if (character == ' ') return Ink{};
    const int cap_height_rows = baseline_row - cap_top_row;
    for (double size = 1.0; size > 0.7; size -= 0.05) {
        const auto pixel_height =
            static_cast<FT_UInt>(size * cap_height_rows * oversample / cap_height_em + 0.5);
        if (const auto ink = render_glyph_at(face, character, pixel_height)) return *ink;
    }
    throw std::runtime_error(std::string("glyph too tall for its window: ") + character);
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
    if (!inked(ink, row, column - 1) && row < cap_middle_row) return shade_cream;
    if (!inked(ink, row, column + 1) && row >= cap_middle_row) return shade_deep;
    return row < cap_middle_row ? shade_pale : shade_gold;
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

// The font as a 4:3 screen shows it: each pixel 5 wide and 3 tall.
void write_preview(const std::string& path, const std::vector<std::uint8_t>& pixels) {
    constexpr int across = 5, down = 3;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, picture_width * across, picture_height * down, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> line(picture_width * across * 3);
    for (int row = 0; row < picture_height * down; ++row) {
        for (int x = 0; x < picture_width * across; ++x) {
            const std::uint8_t index = pixels[(row / down) * picture_width + x / across];
            for (const Colour& c : scene_colours)
                if (c.index == index) {
                    line[3 * x] = static_cast<png_byte>((c.red * 255 + 31) / 63);
                    line[3 * x + 1] = static_cast<png_byte>((c.green * 255 + 31) / 63);
                    line[3 * x + 2] = static_cast<png_byte>((c.blue * 255 + 31) / 63);
                }
        }
        png_write_row(png, line.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s FONT.ttf ASSETS_FOLDER [PREVIEW.png]\n", argv[0]);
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
        Ink ink;
        try {
            ink = render_glyph(face, charset[slot]);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        const int top = band_top_rows[slot / windows_per_band];
        const int left = static_cast<int>(slot % windows_per_band) * window_width;
        for (int row = 0; row < window_height; ++row)
            for (int column = 0; column < window_width; ++column)
                if (ink[row][column])
                    pixels[(top + row) * picture_width + left + column] = shade(ink, row, column);
    }
    const std::string folder = argv[2];
    write_png(folder + "/dot_cube_scroller_font.png", pixels);
    if (argc == 4) write_preview(argv[3], pixels);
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
