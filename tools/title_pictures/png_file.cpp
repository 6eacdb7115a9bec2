/*
 * Builds a PNG in memory and writes it to disk in one go. The two public functions turn palette
 * indices into filtered scanlines, either one index byte a pixel with a PLTE chunk or three RGB
 * bytes a pixel, and write_png deflates them with zlib and wraps them in chunks. DAC values go
 * through dac_to_byte on both paths, so the two files show the same colours.
 */
#include "png_file.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

#include "canvas.h"

namespace {

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and data but not the length, so it starts after the length field.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    put_u32(out, static_cast<uint32_t>(crc));
}

// rows: already filtered scanlines (filter byte 0 in front of each row).
void write_png(const std::string& path, uint32_t width, uint32_t height, uint8_t colour_type,
               const std::vector<uint8_t>& plte, const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put_u32(ihdr, width);
    put_u32(ihdr, height);
    // Bit depth 8, the colour type (3 indexed, 2 RGB), then deflate, standard filtering and no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, colour_type, 0, 0, 0});
    put_chunk(out, "IHDR", ihdr);
    if (!plte.empty()) put_chunk(out, "PLTE", plte);
    // compress2 reads packed_size as the room available and overwrites it with the length
    // produced, hence the resize afterwards.
    uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()), 9) !=
        Z_OK)
        throw std::runtime_error("deflate failed for " + path);
    packed.resize(packed_size);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void write_indexed_png(const std::string& path, const std::vector<uint8_t>& pixels,
                       const Palette& palette) {
    std::vector<uint8_t> plte;
    for (const auto& e : palette.dac)
        for (uint8_t v : e) plte.push_back(dac_to_byte(v));
    std::vector<uint8_t> rows;
    for (int y = 0; y < kPixelsHigh; ++y) {
        rows.push_back(0);
        auto row = pixels.begin() + y * kPixelsWide;
        rows.insert(rows.end(), row, row + kPixelsWide);
    }
    write_png(path, kPixelsWide, kPixelsHigh, 3, plte, rows);
}

void write_preview_png(const std::string& path, const std::vector<uint8_t>& pixels,
                       const Palette& palette) {
    // 3x wide, 3.6x tall: 960x720, the 4:3 picture a monitor shows.
    constexpr int kWide = 960, kHigh = 720;
    std::vector<uint8_t> rows;
    for (int y = 0; y < kHigh; ++y) {
        rows.push_back(0);
        // Integer scaling repeats a source row three or four times: y = 0 to 3 give row 0 and y =
        // 719 gives row 199.
        int py = y * kPixelsHigh / kHigh;
        for (int x = 0; x < kWide; ++x) {
            int px = x / 3;
            for (uint8_t v : palette.dac[pixels[size_t(py) * kPixelsWide + size_t(px)]])
                rows.push_back(dac_to_byte(v));
        }
    }
    write_png(path, kWide, kHigh, 2, {}, rows);
}
