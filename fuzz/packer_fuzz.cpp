// The asset packer's inputs: an indexed PNG through every layout the packer
// makes of one, or a glyph map and a text through the glyph table. The first
// byte picks which; a bad input must end in the packer's PackError, which
// names the file, and never in anything else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/scratch_folder.h"
#include "tools/packer/layouts.h"
#include "tools/packer/pack_error.h"

namespace {

namespace fs = std::filesystem;

void pack_picture(const fs::path& file) {
    const packer::IndexedPicture picture = packer::read_indexed_png(file);
    packer::check_size(file, picture, picture.width, picture.height);
    try {
        packer::check_colours(file, picture, packer::parse_colour_set("0-255"));
        packer::picture_rows(picture);
        packer::planar_order(file, picture);
    } catch (const packer::PackError&) {
    }
    packer::six_bit_palette(file, picture, static_cast<int>(picture.palette.size()));
}

// Input: row stride (2 bytes), column stride (2 bytes), count (2 bytes), the
// glyph map, a zero byte, the text. The text's lines are joined with a space
// when the count is odd.
void pack_text(const fs::path& folder, const std::uint8_t* data, std::size_t size) {
    if (size < 6) return;
    const int row_stride = data[0] << 8 | data[1];
    const int column_stride = data[2] << 8 | data[3];
    const int count = data[4] << 8 | data[5];
    const std::string_view rest(reinterpret_cast<const char*>(data + 6), size - 6);
    const std::size_t split = std::min(rest.find('\0'), rest.size());
    const std::string_view map_text = rest.substr(0, split);
    const std::string_view text = split < rest.size() ? rest.substr(split + 1) : std::string_view();
    const fs::path map_file = folder / "glyphs.txt";
    const fs::path text_file = folder / "text.txt";
    fuzz::write_file(map_file, reinterpret_cast<const std::uint8_t*>(map_text.data()),
                     map_text.size());
    fuzz::write_file(text_file, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const packer::GlyphMap map = packer::read_glyph_map(map_file, row_stride, column_stride);
    packer::glyph_table(text_file, map, map_file, count % 2 ? U' ' : 0, count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder("packer");
    if (size == 0) return 0;
    try {
        if (data[0] % 2 == 0) {
            const fs::path file = folder.path() / "picture.png";
            fuzz::write_file(file, data + 1, size - 1);
            pack_picture(file);
        } else {
            pack_text(folder.path(), data + 1, size - 1);
        }
    } catch (const packer::PackError&) {
    }
    return 0;
}
