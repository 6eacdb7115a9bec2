/*
 * Writes PNG files by hand, with zlib for the checksum and the compression. Both public writers
 * build scan lines, each led by a filter byte, and pass them to write_png, which wraps header,
 * optional palette and packed pixels in chunks and saves the whole file at once. The indexed
 * writer stores colour numbers beside a palette, the preview writer looks each pixel's colour up
 * and stores RGB.
 */
#include "png_file.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace {

// PNG numbers have their high byte first: 300 becomes 0, 0, 1, 44.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers type and data; so start is taken
// after the length is written. The type must have four characters.
void put_chunk(std::vector<std::uint8_t>& out, const char* type,
               const std::vector<std::uint8_t>& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

// `rows` holds each scan line behind its filter byte (always 0, none).
void write_png(const std::string& path, int width, int height, std::uint8_t colour_type,
               const std::vector<std::uint8_t>& palette, const std::vector<std::uint8_t>& rows) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    // Eight bits a sample, the colour type, then the standard compression and filter methods and
    // no interlacing.
    header.insert(header.end(), {8, colour_type, 0, 0, 0});
    put_chunk(out, "IHDR", header);
    // Indexed colour needs its palette ahead of the pixel data; RGB passes an empty one.
    if (!palette.empty()) put_chunk(out, "PLTE", palette);
    // The buffer starts at zlib's worst case. compress2 then sets packed_bytes to the size really
    // used, and the resize drops the rest.
    uLongf packed_bytes = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packed_bytes);
    if (compress2(packed.data(), &packed_bytes, rows.data(), static_cast<uLong>(rows.size()), 9) !=
        Z_OK)
        throw std::runtime_error("cannot deflate " + path);
    packed.resize(packed_bytes);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open ends here too, as writing to a failed stream does nothing.
    if (!file) throw std::runtime_error("cannot write " + path);
}

Rgb colour_bytes(std::uint8_t index) {
    // The scene palette has 32 entries, but a pixel or the palette loop may ask for any index up
    // to 255.
    if (index >= scene_palette.size()) return {0, 0, 0};
    const Rgb& dac = scene_palette[index];
    return {dac_to_byte(dac[0]), dac_to_byte(dac[1]), dac_to_byte(dac[2])};
}

}  // namespace

void write_indexed_png(const std::string& path, const IndexedPicture& picture) {
    std::vector<std::uint8_t> palette;
    for (int i = 0; i < 256; ++i) {
        const Rgb c = colour_bytes(static_cast<std::uint8_t>(i));
        palette.insert(palette.end(), c.begin(), c.end());
    }
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(0);
        // The pixels must hold at least width x height entries, since the rows are copied
        // unchecked.
        const auto row = picture.pixels.begin() + y * picture.width;
        rows.insert(rows.end(), row, row + picture.width);
    }
    write_png(path, picture.width, picture.height, 3, palette, rows);
}

void write_preview_png(const std::string& path, const IndexedPicture& picture, int scale,
                       int tiles) {
    const int width = picture.width * scale * tiles;
    const int height = picture.height * scale * tiles;
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < width; ++x) {
            // At scale 3 and width 128, x = 384 gives 128, which wraps to column 0 of the second
            // tile.
            const int px = (x / scale) % picture.width;
            const int py = (y / scale) % picture.height;
            const Rgb c =
                colour_bytes(picture.pixels[static_cast<std::size_t>(py * picture.width + px)]);
            rows.insert(rows.end(), c.begin(), c.end());
        }
    }
    write_png(path, width, height, 2, {}, rows);
}
