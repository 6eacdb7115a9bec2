/*
 * Checks pictures and text files and lays them out as the byte and word tables the packer stores.
 * Pictures arrive as IndexedPicture: check_size and check_colours reject unfit ones, while
 * picture_rows, planar_order and six_bit_palette give the bytes. For text, read_glyph_map turns a
 * map file into character and offset pairs, and glyph_table then replaces each character of a text
 * with its offset. Unfit files end in a PackError that names the file and, for text, the line.
 */
#include "tools/packer/layouts.h"

#include <fstream>
#include <sstream>

#include "tools/packer/pack_error.h"

namespace packer {
namespace {

// The reverse of decode_utf8, used to show a character in an error message. U+00E9 becomes C3 A9:
// the top bits go into the lead byte and six bits into each byte after it.
std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::u32string decode_utf8(const std::filesystem::path& file, int line, const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The leading one bits of the first byte give the length. A continuation byte in this
        // place, or a sequence cut off by the end of the line, yields an error.
        const int length = lead < 0x80       ? 1
                           : lead >> 5 == 6  ? 2
                           : lead >> 4 == 14 ? 3
                           : lead >> 3 == 30 ? 4
                                             : 0;
        if (length == 0 || i + length > text.size())
            throw PackError(file, "line " + std::to_string(line) + ": not UTF-8 text");
        // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next >> 6 != 2)
                throw PackError(file, "line " + std::to_string(line) + ": not UTF-8 text");
            c = c << 6 | (next & 0x3F);
        }
        out += c;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::vector<std::string> read_lines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw PackError(file, "cannot be opened");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // The file is opened as binary, so the carriage return of a CRLF line end is still there
        // and would otherwise be looked up as a character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

int parse_number(const std::filesystem::path& file, const std::string& text, int line) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        // A failed conversion, out of range included, is folded into the same test as trailing
        // text. For "12x" used is 2 but the size is 3, so that is refused too.
        used = 0;
    }
    if (used != text.size() || used == 0)
        throw PackError(file, "line " + std::to_string(line) + ": '" + text + "' is not a number");
    return value;
}

}  // namespace

// Reads a list such as "1-3,7" into {1, 2, 3, 7}. Both ends of a range count. Bad items raise
// standard exceptions and not PackError, as no file is known here.
std::set<int> parse_colour_set(const std::string& text) {
    std::set<int> colours;
    std::stringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        const auto dash = item.find('-');
        const int first = std::stoi(item.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
        if (first < 0 || last > 255 || first > last)
            throw std::invalid_argument("bad colour range '" + item + "'");
        for (int c = first; c <= last; ++c) colours.insert(c);
    }
    return colours;
}

void check_size(const std::filesystem::path& file, const IndexedPicture& picture, int width,
                int height) {
    if (picture.width != width || picture.height != height)
        throw PackError(file, "is " + std::to_string(picture.width) + "x" +
                                  std::to_string(picture.height) + " pixels, expected " +
                                  std::to_string(width) + "x" + std::to_string(height));
}

// Stops at the first pixel outside the set, in row order, and turns its index back into a
// position: at a width of 320, index 645 is pixel (5, 2).
void check_colours(const std::filesystem::path& file, const IndexedPicture& picture,
                   const std::set<int>& allowed) {
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const int colour = picture.pixels[i];
        if (!allowed.contains(colour)) {
            const auto x = static_cast<int>(i % static_cast<std::size_t>(picture.width));
            const auto y = static_cast<int>(i / static_cast<std::size_t>(picture.width));
            throw PackError(file, "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                      ") has colour " + std::to_string(colour) +
                                      ", outside the colours this picture may use");
        }
    }
}

std::vector<std::uint8_t> picture_rows(const IndexedPicture& picture) {
    return picture.pixels;
}

// Puts out the whole picture four times over, taking every fourth pixel, as unchained VGA memory
// holds them. A row of 8 pixels gives 0 and 4 to plane 0, 1 and 5 to plane 1, and so on. Plane 0
// of all rows comes before plane 1.
std::vector<std::uint8_t> planar_order(const std::filesystem::path& file,
                                       const IndexedPicture& picture) {
    if (picture.width % 4 != 0)
        throw PackError(file, "is " + std::to_string(picture.width) +
                                  " pixels wide; planar order needs a multiple of 4");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(picture.pixels.size());
    const int row_bytes = picture.width / 4;
    for (int plane = 0; plane < 4; ++plane)
        for (int y = 0; y < picture.height; ++y)
            for (int j = 0; j < row_bytes; ++j)
                bytes.push_back(
                    picture.pixels[static_cast<std::size_t>(y) * picture.width + 4 * j + plane]);
    return bytes;
}

// Rounds to the nearest 6-bit value, then widens it again to see whether it came from one. 243
// gives 60 and widens back to 243; 244 also gives 60 but does not come back, so the result is -1.
int six_bit_value(std::uint8_t eight_bit) {
    const int v = (eight_bit * 63 + 127) / 255;
    return (v * 255 + 31) / 63 == eight_bit ? v : -1;
}

// Gives red, green and blue for the first `colours` entries. Entries beyond them are neither
// stored nor checked.
std::vector<std::uint8_t> six_bit_palette(const std::filesystem::path& file,
                                          const IndexedPicture& picture, int colours) {
    if (static_cast<int>(picture.palette.size()) < colours)
        throw PackError(file, "has a palette of " + std::to_string(picture.palette.size()) +
                                  " colours, expected at least " + std::to_string(colours));
    std::vector<std::uint8_t> bytes;
    for (int c = 0; c < colours; ++c)
        for (int k = 0; k < 3; ++k) {
            // Refusing inexact values instead of rounding them means that no colour changes
            // silently on its way into the data.
            const std::uint8_t entry = picture.palette[static_cast<std::size_t>(c)][k];
            const int v = six_bit_value(entry);
            if (v < 0)
                throw PackError(file, "palette colour " + std::to_string(c) + " has " + "RGB"[k] +
                                          std::string(" = ") + std::to_string(entry) +
                                          ", which is not the 8-bit form of a 6-bit DAC value");
            bytes.push_back(static_cast<std::uint8_t>(v));
        }
    return bytes;
}

// Each map line gives a character and the place of its glyph, which the strides turn into one
// offset. With strides 222 and 1, row 21 and column 13 give 4675.
GlyphMap read_glyph_map(const std::filesystem::path& file, int row_stride, int column_stride) {
    GlyphMap map;
    int number = 0;
    for (const std::string& line : read_lines(file)) {
        ++number;
        // Everything from a # on is a comment, so # itself cannot be mapped. Lines left empty are
        // skipped but still counted, which keeps the numbers in messages right.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string name, row, column;
        if (!(words >> name)) continue;
        if (!(words >> row >> column))
            throw PackError(
                file, "line " + std::to_string(number) + ": expected '<character> <row> <column>'");
        // A blank cannot be read as a word, so the map spells it "space".
        const std::u32string character = name == "space" ? U" " : decode_utf8(file, number, name);
        if (character.size() != 1)
            throw PackError(
                file, "line " + std::to_string(number) + ": '" + name + "' is not one character");
        for (char32_t known : map.characters)
            if (known == character[0])
                throw PackError(file, "line " + std::to_string(number) + ": '" + name +
                                          "' has a glyph already");
        // In 64 bits: a row or column far outside the font must not wrap into it.
        const long long offset =
            static_cast<long long>(parse_number(file, row, number)) * row_stride +
            static_cast<long long>(parse_number(file, column, number)) * column_stride;
        // Offsets are stored in 16 bits, so a larger one would be cut short by the cast below.
        if (offset < 0 || offset > 0xFFFF)
            throw PackError(file,
                            "line " + std::to_string(number) + ": the glyph lies outside the font");
        // The two vectors run in step: glyph_table finds a character's index in one and uses it in
        // the other.
        map.characters.push_back(character[0]);
        map.offsets.push_back(static_cast<std::uint16_t>(offset));
    }
    return map;
}

std::vector<std::uint16_t> glyph_table(const std::filesystem::path& text_file, const GlyphMap& map,
                                       const std::filesystem::path& map_file,
                                       char32_t line_separator, int count) {
    std::vector<std::uint16_t> table;
    int number = 0;
    for (const std::string& line : read_lines(text_file)) {
        ++number;
        std::u32string text = decode_utf8(text_file, number, line);
        // The separator goes before each line but the first, empty lines included. Lines "AB" and
        // "C" give four entries. It is looked up like other characters, so the map must hold it; 0
        // means none.
        if (number > 1 && line_separator != 0) text.insert(text.begin(), line_separator);
        for (char32_t c : text) {
            std::size_t k = 0;
            while (k < map.characters.size() && map.characters[k] != c) ++k;
            if (k == map.characters.size())
                throw PackError(text_file, "line " + std::to_string(number) + ": '" + utf8(c) +
                                               "' has no glyph in the font (" + map_file.string() +
                                               ")");
            table.push_back(map.offsets[k]);
        }
    }
    // Separators count towards the total, so a text edited to another length is refused here.
    if (static_cast<int>(table.size()) != count)
        throw PackError(text_file, "holds " + std::to_string(table.size()) +
                                       " characters, expected exactly " + std::to_string(count));
    return table;
}

}  // namespace packer
