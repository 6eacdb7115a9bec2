/*
 * Builds PNG files chunk by chunk, with zlib only for the compression and the checksums. The
 * indexed and RGB writers differ just in palette, colour type and bytes per row, and both go
 * through `write_png`, which assembles the whole file in memory before it opens the output. The
 * enlarged preview is worked out as RGB pixels and handed to the RGB writer.
 */
#include "indexed_png.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace {

// PNG stores numbers with the high byte first: 320 goes out as 0, 0, 1, 64.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers the four type letters and the data.
// `start` therefore marks the place after the length.
void put_chunk(std::vector<std::uint8_t>& out, const char* type,
               const std::vector<std::uint8_t>& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

// Each of the `height` rows of `row_bytes` goes behind filter byte 0 (none), and the whole
// is deflated at the best level.
std::vector<std::uint8_t> image_data(int height, int row_bytes,
                                     const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * row_bytes;
        raw.insert(raw.end(), row, row + row_bytes);
    }
    // compressBound gives the worst case. compress2 then sets `packed_bytes` to the size really
    // used, and the resize cuts the buffer down to it.
    uLongf packed_bytes = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packed_bytes);
    if (compress2(packed.data(), &packed_bytes, raw.data(), static_cast<uLong>(raw.size()), 9) !=
        Z_OK)
        throw std::runtime_error("zlib could not compress the picture");
    packed.resize(packed_bytes);
    return packed;
}

void write_png(const std::string& path, int width, int height, std::uint8_t colour_type,
               const std::vector<std::uint8_t>& palette, int row_bytes,
               const std::vector<std::uint8_t>& pixels) {
    // `image_data` copies rows without checking, so this test keeps it inside `pixels`. An RGB
    // picture of 8x4 needs 4 * 24 = 96 bytes.
    if (pixels.size() != static_cast<std::size_t>(height) * static_cast<std::size_t>(row_bytes))
        throw std::logic_error("picture size does not match its pixels: " + path);
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    // Eight bits a sample, then the colour type, then deflate, the standard filter set and no
    // interlacing.
    header.insert(header.end(), {8, colour_type, 0, 0, 0});
    put_chunk(out, "IHDR", header);
    if (!palette.empty()) put_chunk(out, "PLTE", palette);
    put_chunk(out, "IDAT", image_data(height, row_bytes, pixels));
    put_chunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that could not be opened also ends up here, since the write on a failed stream leaves
    // it failed.
    if (!file) throw std::runtime_error("cannot write " + path);
}

constexpr std::uint8_t colour_type_rgb = 2, colour_type_indexed = 3;

}  // namespace

void write_indexed_png(const std::string& path, const IndexedPicture& picture,
                       const DacPalette& palette) {
    std::vector<std::uint8_t> plte;
    // All 256 entries are written, 768 bytes, however few the picture uses.
    for (const DacColour& c : palette)
        for (std::uint8_t v : c) plte.push_back(dac_to_byte(v));
    write_png(path, picture.width, picture.height, colour_type_indexed, plte, picture.width,
              picture.pixels);
}

void write_rgb_png(const std::string& path, int width, int height,
                   const std::vector<std::uint8_t>& rgb) {
    write_png(path, width, height, colour_type_rgb, {}, 3 * width, rgb);
}

void write_enlarged_png(const std::string& path, const IndexedPicture& picture,
                        const DacPalette& palette, int scale_x, int scale_y, int tiles) {
    const int width = picture.width * scale_x * tiles;
    const int height = picture.height * scale_y * tiles;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The division undoes the enlargement and the remainder the repetition. With a width
            // of 8, scale_x 2 and 2 tiles, x = 17 gives 8, then 0: the first column of the second
            // tile.
            const int px = (x / scale_x) % picture.width;
            const int py = (y / scale_y) % picture.height;
            for (std::uint8_t v : palette[picture.at(px, py)]) rgb.push_back(dac_to_byte(v));
        }
    write_rgb_png(path, width, height, rgb);
}
