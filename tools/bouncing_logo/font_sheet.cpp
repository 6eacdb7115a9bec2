#include "font_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "logo_palette.h"

namespace {

// Reading order of the cells, 20 a row.
const std::u32string sheet_characters =
    U"ABCDEFGHIJKLMNOPQRST"
    U"UVWXYZ0123456789.,!?"
    U" '-:()ÀÁÂÄÇÈÉÊËÎÏÔÖÜ";

// Capitals stand on row 24, with the overshoot of round letters inside it;
// accents reach up to row 1.
constexpr double baseline_row = 24.8;

// Tall and narrow, since a cell is 16 pixels wide and the screen's pixels are
// taller than wide; emboldened across so that stems stay two pixels or more.
constexpr TextStyle cell_style{20.5, 24.0, 0.0, 0.0, 1.4, 0.0};
// Ink where the outline covers this much of a pixel: a little under half, so
// that thin joins survive the loss of anti-aliasing.
constexpr double ink_threshold = 0.45;

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// At 16 pixels across the font's own accents blur into bars, so accented
// capitals are their base letter with an accent drawn pixel by pixel.
struct Accent {
    char32_t accented, base;
    int top_row;  // cell row of the pattern's first line
    std::array<const char*, 4> pattern;
};

constexpr std::array<Accent, 14> accents = {{
    {U'À', U'A', 2, {"##....", ".###..", "..###.", "...##."}},
    {U'Á', U'A', 2, {"....##", "..###.", ".###..", ".##..."}},
    {U'Â', U'A', 2, {"..###...", ".##.##..", "##...##.", "........"}},
    {U'Ä', U'A', 3, {"###..###", "###..###", "###..###", "........"}},
    {U'Ç', U'C', 25, {"..###.", "....##", "....##", ".####."}},
    {U'È', U'E', 2, {"##....", ".###..", "..###.", "...##."}},
    {U'É', U'E', 2, {"....##", "..###.", ".###..", ".##..."}},
    {U'Ê', U'E', 2, {"..###...", ".##.##..", "##...##.", "........"}},
    {U'Ë', U'E', 3, {"###..###", "###..###", "###..###", "........"}},
    {U'Î', U'I', 2, {"..###...", ".##.##..", "##...##.", "........"}},
    {U'Ï', U'I', 3, {"###..###", "###..###", "###..###", "........"}},
    {U'Ô', U'O', 2, {"..###...", ".##.##..", "##...##.", "........"}},
    {U'Ö', U'O', 3, {"###..###", "###..###", "###..###", "........"}},
    {U'Ü', U'U', 3, {"###..###", "###..###", "###..###", "........"}},
}};

struct InkedField {
    Coverage field;
    int first, last;  // ink columns
};

InkedField set_letter(const OutlineFont& font, char32_t character, const TextStyle& style) {
    constexpr int margin = 16;
    InkedField f{Coverage(cell_width + 2 * margin, cell_height), 0, -1};
    draw_text(f.field, font, std::u32string(1, character), margin, baseline_row, style);
    f.first = f.field.width;
    for (int x = 0; x < f.field.width; ++x)
        for (int y = 0; y < f.field.height; ++y)
            if (f.field.at(x, y) >= ink_threshold) {
                f.first = std::min(f.first, x);
                f.last = std::max(f.last, x);
            }
    return f;
}

// The glyph set alone, narrowed where it would not leave a column free on
// each side, then moved so that its ink is centred in the cell. Returns the
// cell column of the ink's centre, times two.
int draw_letter(IndexedPicture& sheet, const OutlineFont& font, char32_t character, int cell_x,
                int cell_y) {
    constexpr int widest_ink = cell_width - 2;
    TextStyle style = cell_style;
    InkedField f = set_letter(font, character, style);
    while (f.last - f.first + 1 > widest_ink) {
        style.em_x *= 0.97;
        f = set_letter(font, character, style);
    }
    const int ink_width = f.last - f.first + 1;
    const int left = (cell_width - ink_width) / 2;
    const int shift = f.first - left;
    for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < cell_width; ++x)
            if (f.field.at(x + shift, y) >= ink_threshold)
                sheet.at(cell_x + x, cell_y + y) = static_cast<std::uint8_t>(text_ink);
    return 2 * left + ink_width;
}

void draw_accent(IndexedPicture& sheet, const Accent& accent, int centre_twice, int cell_x,
                 int cell_y) {
    const int width = static_cast<int>(std::string(accent.pattern[0]).size());
    // The pattern's trailing blank column keeps odd-width accents centred.
    const int left = (centre_twice - width + (width % 4 == 0 ? 1 : 0)) / 2;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < width; ++column)
            if (accent.pattern[static_cast<std::size_t>(row)][column] == '#')
                sheet.at(cell_x + left + column, cell_y + accent.top_row + row) =
                    static_cast<std::uint8_t>(text_ink);
}

void draw_cell(IndexedPicture& sheet, const OutlineFont& font, char32_t character, int cell_x,
               int cell_y) {
    if (character == U' ') return;
    for (const Accent& accent : accents)
        if (accent.accented == character) {
            const int centre_twice = draw_letter(sheet, font, accent.base, cell_x, cell_y);
            draw_accent(sheet, accent, centre_twice, cell_x, cell_y);
            return;
        }
    draw_letter(sheet, font, character, cell_x, cell_y);
}

}  // namespace

IndexedPicture make_font_sheet(const OutlineFont& font) {
    IndexedPicture sheet{sheet_width, sheet_height,
                         std::vector<std::uint8_t>(sheet_width * sheet_height, 0)};
    for (std::size_t i = 0; i < sheet_characters.size(); ++i) {
        const int column = static_cast<int>(i % 20), row = static_cast<int>(i / 20);
        draw_cell(sheet, font, sheet_characters[i], column * cell_width, row * cell_height);
    }
    return sheet;
}

std::string font_glyph_map() {
    std::string map =
        "# The panel font's cells: character, cell row, cell column (made by\n"
        "# tools/bouncing_logo).\n";
    for (std::size_t i = 0; i < sheet_characters.size(); ++i) {
        const char32_t c = sheet_characters[i];
        map += (c == U' ' ? std::string("space") : utf8(c)) + " " + std::to_string(i / 20) + " " +
               std::to_string(i % 20) + "\n";
    }
    return map;
}
