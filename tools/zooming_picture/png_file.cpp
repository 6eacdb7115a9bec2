/*
 * Assembles a whole PNG in memory before touching the disk. Both public functions pass their
 * pixels, the colour type and the bytes per row to write_png, which emits the chunks in order,
 * with image_data supplying the filtered and deflated rows. Nothing is kept between calls, and a
 * failed deflate or write is thrown as runtime_error.
 */
#include "png_file.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace {

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, const char* type,
               const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, while the CRC below also covers the four type letters.
    put_u32(out, std::uint32_t(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put_u32(out, std::uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// Rows prefixed with filter byte 0, deflated at the best level.
std::vector<std::uint8_t> image_data(int height, int row_bytes,
                                     const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // row_bytes is the width for indices and three times the width for RGB; pixels must hold
        // height * row_bytes bytes. Widening y first does the product in ptrdiff_t.
        const auto row = pixels.begin() + std::ptrdiff_t(y) * row_bytes;
        raw.insert(raw.end(), row, row + row_bytes);
    }
    // An upper bound going in; compress2 replaces it with the true length, to which packed is then
    // cut.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 9) != Z_OK)
        throw std::runtime_error("deflate failed");
    packed.resize(size);
    return packed;
}

void write_png(const std::string& path, int width, int height, std::uint8_t colour_type,
               const std::vector<std::uint8_t>& palette, int row_bytes,
               const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_u32(header, std::uint32_t(width));
    put_u32(header, std::uint32_t(height));
    header.insert(header.end(), {8, colour_type, 0, 0, 0});
    put_chunk(out, "IHDR", header);
    // An empty palette means RGB, so PLTE is left out; when present it has to come before IDAT.
    if (!palette.empty()) put_chunk(out, "PLTE", palette);
    put_chunk(out, "IDAT", image_data(height, row_bytes, pixels));
    put_chunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void write_indexed_png(const std::string& path, int width, int height,
                       const std::vector<std::uint8_t>& pixels,
                       const std::array<std::array<std::uint8_t, 3>, 256>& dac) {
    std::vector<std::uint8_t> palette;
    // Adding 31 rounds to the nearest: 63 becomes 255 and 32 becomes 130, where plain division
    // would give 129.
    for (const auto& entry : dac)
        for (std::uint8_t v : entry) palette.push_back(std::uint8_t((v * 255 + 31) / 63));
    write_png(path, width, height, 3, palette, width, pixels);
}

void write_rgb_png(const std::string& path, int width, int height,
                   const std::vector<std::uint8_t>& rgb) {
    write_png(path, width, height, 2, {}, 3 * width, rgb);
}
