// Builds the adapter's 8x16 text font for code page 437 from Linux console
// fonts (PSF 1 or 2, gzip-compressed, with a Unicode table) and writes it as a
// C++ source: make_text_font OUTPUT.cpp FONT.psf.gz [FONT.psf.gz ...]
//
// Each character takes the glyph of its Unicode code point from the first font
// that has it; a few arrows that console fonts draw under a neighbouring code
// point are looked up there next. A character no font covers is an error.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Unpacks the font files, indexes their glyphs by code point and prints one row of 16 bytes for
// each of the 256 character codes. main loads every font first, then takes the codes through cp437
// and asks find_glyph for each, so the order of the fonts on the command line decides whose
// drawing is used. The output is not touched until all 256 characters have a glyph. Errors travel
// as exceptions to main, which prints them and returns 1. The height is fixed: load_font refuses
// fonts of another height, and the made source spells its array size as 256 * 16.
constexpr int glyph_rows = 16;

// Code page 437, by character code.
constexpr std::array<char32_t, 256> cp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Console fonts often carry these pointers under the other triangle shapes.
const std::map<char32_t, char32_t> second_choice = {
    {0x25BA, 0x25B6},  // black right-pointing pointer -> triangle
    {0x25C4, 0x25C0},  // black left-pointing pointer -> triangle
};

using Glyph = std::array<std::uint8_t, glyph_rows>;

// glyph_of holds indexes into glyphs, not pointers, so a ConsoleFont can be moved as main's vector
// grows without breaking the links between the two.
struct ConsoleFont {
    std::string name;
    std::vector<Glyph> glyphs;
    std::map<char32_t, std::size_t> glyph_of;  // Unicode code point -> glyph
};

// Inflates the whole file into memory, up to 64 KiB at a time. gzread passes data without a gzip
// header through unchanged, so an uncompressed font loads too.
std::vector<std::uint8_t> read_gzip(const std::filesystem::path& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) throw std::runtime_error("cannot open " + path.string());
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 65536> chunk{};
    int count;
    // gzread returns the number of bytes stored, 0 at the end and -1 on an error. A chunk may be
    // partly filled, so no more than count bytes are appended.
    while ((count = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0)
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
    gzclose(file);
    // Tested after the close, so that the handle is released before the throw as well.
    if (count < 0) throw std::runtime_error("cannot decompress " + path.string());
    return bytes;
}

std::uint32_t little32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) throw std::runtime_error("truncated font header");
    // The top byte is widened to an unsigned type first, because a promoted int could not hold
    // 0x80 or more shifted up by 24. The bytes 72 B5 4A 86 give 0x864AB572.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

// One UTF-8 sequence from a PSF 2 table; `at` moves past it.
char32_t next_utf8(const std::vector<std::uint8_t>& bytes, std::size_t& at) {
    // The caller must have checked that a byte is left at this position.
    const std::uint8_t lead = bytes[at++];
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // bytes to follow. For E2 96 B6 the code grows from 0x2 to 0x96 to 0x25B6.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (; extra > 0 && at < bytes.size(); --extra) code = code << 6 | (bytes[at++] & 0x3F);
    return code;
}

// Reads either header into the same few variables, so that the size checks and the glyph copy
// serve both versions. After that, only the coding of the Unicode table differs.
ConsoleFont load_font(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = read_gzip(path);
    ConsoleFont font{path.filename().string(), {}, {}};
    std::size_t glyph_count, glyph_bytes, header_bytes, width;
    bool has_table;
    // The size test comes first because little32 throws on a short file, and a small file should
    // still get the PSF 1 test and its own message.
    bool psf2 = bytes.size() >= 32 && little32(bytes, 0) == 0x864AB572;
    if (psf2) {
        // PSF 2 states its own header length, so the glyphs are found from this field and not from
        // a fixed 32.
        header_bytes = little32(bytes, 8);
        has_table = little32(bytes, 12) & 1;
        glyph_count = little32(bytes, 16);
        glyph_bytes = little32(bytes, 20);
        if (little32(bytes, 24) != glyph_rows)
            throw std::runtime_error(font.name + " is not 16 rows high");
        width = little32(bytes, 28);
    } else if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) {
        header_bytes = 4;
        has_table = bytes[2] & 0x02;
        // PSF 1 has no glyph count, just a mode bit that chooses between 512 and 256.
        glyph_count = bytes[2] & 0x01 ? 512 : 256;
        glyph_bytes = bytes[3];
        width = 8;
    } else {
        throw std::runtime_error(font.name + " is not a PSF font");
    }
    // With 8 pixels to a row, a glyph is exactly 16 bytes, one per row, which is what the Glyph
    // array and the copy below rely on.
    if (width != 8 || glyph_bytes != glyph_rows)
        throw std::runtime_error(font.name + " is not 8x16");
    if (!has_table) throw std::runtime_error(font.name + " has no Unicode table");
    // The table starts right after the glyphs: at 4 + 256 * 16 = 4100 for a PSF 1 font of 256. The
    // check that follows also guarantees that each glyph copied lies inside the file.
    std::size_t at = header_bytes + glyph_count * glyph_bytes;
    if (at > bytes.size()) throw std::runtime_error(font.name + " is truncated");
    for (std::size_t g = 0; g < glyph_count; ++g) {
        Glyph glyph;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(header_bytes + g * glyph_bytes),
                    glyph_rows, glyph.begin());
        font.glyphs.push_back(glyph);
    }
    // The table lists, glyph after glyph, the code points each one draws,
    // then combining sequences, then an end mark.
    for (std::size_t g = 0; g < glyph_count && at < bytes.size(); ++g) {
        // Starts afresh for each glyph, since the end mark closes its sequences as well.
        bool in_sequence = false;
        while (at < bytes.size()) {
            if (psf2) {
                // 0xFF and 0xFE cannot occur in UTF-8, so they are tested before decoding and
                // cannot be mistaken for part of a character.
                if (bytes[at] == 0xFF) {
                    ++at;
                    break;
                }
                if (bytes[at] == 0xFE) {
                    in_sequence = true;
                    ++at;
                    continue;
                }
                const char32_t code = next_utf8(bytes, at);
                // Code points inside a sequence are skipped, as the glyph draws their combination
                // and not each one alone. emplace keeps an earlier entry, so the first glyph
                // listed for a code point stays.
                if (!in_sequence) font.glyph_of.emplace(code, g);
            } else {
                // A single odd byte at the end is not read as half a code point. The outer loop
                // still ends, because it counts glyphs.
                if (at + 2 > bytes.size()) break;
                const char32_t code = bytes[at] | bytes[at + 1] << 8;
                at += 2;
                if (code == 0xFFFF) break;
                if (code == 0xFFFE) {
                    in_sequence = true;
                    continue;
                }
                if (!in_sequence) font.glyph_of.emplace(code, g);
            }
        }
    }
    return font;
}

// Tries the fonts in the order given and returns null if none has the code point. The pointer
// reaches into the fonts vector, so it holds only while that vector is left unchanged.
const Glyph* find_glyph(const std::vector<ConsoleFont>& fonts, char32_t code) {
    for (const ConsoleFont& font : fonts) {
        auto found = font.glyph_of.find(code);
        if (found != font.glyph_of.end()) return &font.glyphs[found->second];
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_text_font OUTPUT.cpp FONT.psf.gz [FONT.psf.gz ...]\n");
        return 2;
    }
    try {
        std::vector<ConsoleFont> fonts;
        std::string sources;
        for (int i = 2; i < argc; ++i) {
            fonts.push_back(load_font(argv[i]));
            sources += (i > 2 ? ", " : "") + fonts.back().name;
        }
        // Character 0 is drawn as 16 empty rows without asking the fonts, so they need no glyph
        // for U+0000.
        const Glyph blank{};
        std::string text = "// Made by the build from the console fonts " + sources + ".\n";
        text += "#include \"pc/vga/text_font.h\"\n\nnamespace pc::vga {\n\n";
        text += "const std::uint8_t text_font_8x16[256 * 16] = {\n";
        for (int c = 0; c < 256; ++c) {
            // The second choice is tried after every font has failed the first one, so a later
            // font with the exact code point beats an earlier font with the substitute.
            const Glyph* glyph = c == 0 ? &blank : find_glyph(fonts, cp437[c]);
            if (glyph == nullptr && second_choice.contains(cp437[c]))
                glyph = find_glyph(fonts, second_choice.at(cp437[c]));
            if (glyph == nullptr) {
                std::fprintf(stderr, "make_text_font: no font has U+%04X for character %02Xh\n",
                             static_cast<unsigned>(cp437[c]), c);
                return 1;
            }
            text += "   ";
            for (std::uint8_t row : *glyph) {
                char hex[8];
                // One entry is six characters and the terminator, which fits the eight bytes of
                // hex.
                std::snprintf(hex, sizeof hex, " 0x%02X,", row);
                text += hex;
            }
            char comment[16];
            std::snprintf(comment, sizeof comment, "  // %02Xh\n", c);
            text += comment;
        }
        text += "};\n\n}  // namespace pc::vga\n";
        const std::filesystem::path output = argv[1];
        const std::filesystem::path partial = output.string() + ".tmp";
        // The unnamed stream is closed at the end of this statement, so its buffer is flushed
        // before the rename puts the file in place of the old output.
        std::ofstream(partial, std::ios::binary) << text;
        std::filesystem::rename(partial, output);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_text_font: %s\n", error.what());
        return 1;
    }
    return 0;
}
