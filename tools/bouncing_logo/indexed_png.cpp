/*
 * Assembles a whole PNG in memory, then writes it out in one go. Both public writers turn a
 * picture into rows of bytes and hand them with a matching header to write_png, which compresses
 * them and wraps the parts in chunks. The indexed writer stores palette numbers and a PLTE chunk;
 * the preview writer looks the colours up and stores RGB, so it passes no palette.
 */
#include "indexed_png.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace {

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // PNG integers are stored with the most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put_chunk(std::vector<std::uint8_t>& file, const char* type,
               const std::vector<std::uint8_t>& data) {
    put_u32(file, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so those two are joined first.
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    file.insert(file.end(), body.begin(), body.end());
    put_u32(file,
            static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

std::vector<std::uint8_t> header(int width, int height, std::uint8_t colour_type) {
    std::vector<std::uint8_t> ihdr;
    put_u32(ihdr, static_cast<std::uint32_t>(width));
    put_u32(ihdr, static_cast<std::uint32_t>(height));
    // Eight bits per sample, then the colour type: 3 for palette indices, 2 for RGB. The zeros
    // select deflate, the standard filter set and no interlacing.
    ihdr.insert(ihdr.end(), {8, colour_type, 0, 0, 0});
    return ihdr;
}

std::vector<std::uint8_t> compressed(const std::vector<std::uint8_t>& raw) {
    // compressBound gives the worst case; compress2 then replaces size with the length really
    // used, and the resize drops the rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib could not compress the picture");
    out.resize(size);
    return out;
}

std::uint8_t to_byte(std::uint8_t six_bit) {
    // Adding 31 rounds to the nearest: 32 becomes 8191 / 63 = 130, and 63 reaches 255.
    return static_cast<std::uint8_t>((six_bit * 255 + 31) / 63);
}

// Rows each led by filter type 0.
void write_png(const std::string& path, std::vector<std::uint8_t> ihdr,
               const std::vector<std::uint8_t>* plte, const std::vector<std::uint8_t>& rows) {
    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put_chunk(file, "IHDR", ihdr);
    if (plte) put_chunk(file, "PLTE", *plte);
    put_chunk(file, "IDAT", compressed(rows));
    put_chunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void write_indexed_png(const std::string& path, const IndexedPicture& picture,
                       const Palette& palette) {
    std::vector<std::uint8_t> plte;
    for (const Colour& c : palette)
        plte.insert(plte.end(), {to_byte(c.red), to_byte(c.green), to_byte(c.blue)});
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < picture.width; ++x) rows.push_back(picture.at(x, y));
    }
    write_png(path, header(picture.width, picture.height, 3), &plte, rows);
}

void write_preview_png(const std::string& path, const IndexedPicture& picture,
                       const Palette& palette, int scale_x, int scale_y) {
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < picture.height * scale_y; ++y) {
        rows.push_back(0);
        for (int x = 0; x < picture.width * scale_x; ++x) {
            // Integer division repeats pixels: at scale_x 4, output columns 4 to 7 read picture
            // column 1.
            const Colour& c = palette[picture.at(x / scale_x, y / scale_y)];
            rows.insert(rows.end(), {to_byte(c.red), to_byte(c.green), to_byte(c.blue)});
        }
    }
    write_png(path, header(picture.width * scale_x, picture.height * scale_y, 2), nullptr, rows);
}
