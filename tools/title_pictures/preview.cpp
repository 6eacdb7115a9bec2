/*
 * Enlarges a picture's palette indices to 960x720 RGB by repeating source pixels, with no blending
 * between neighbours, and hands the bytes to write_rgb_png.
 */
#include "preview.h"

#include "canvas.h"
#include "indexed_png.h"

void write_preview_png(const std::string& path, const std::vector<uint8_t>& pixels,
                       const Palette& palette) {
    // 3x wide, 3.6x tall: 960x720, the 4:3 picture a monitor shows.
    constexpr int kWide = 960, kHigh = 720;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < kHigh; ++y) {
        // Rounds down, so y = 719 reads source row 199 and the index stays inside the picture.
        int py = y * kPixelsHigh / kHigh;
        for (int x = 0; x < kWide; ++x) {
            int px = x / 3;
            for (uint8_t v : palette.dac[pixels[size_t(py) * kPixelsWide + size_t(px)]])
                rgb.push_back(dac_to_byte(v));
        }
    }
    write_rgb_png(path, kWide, kHigh, rgb);
}
