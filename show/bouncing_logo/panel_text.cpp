/*
 * Copies a glyph from the planar font sheet into per-plane buffers together with its masks, then
 * merges it into video memory at the text cursor. fetch_glyph must run first, because draw_glyph
 * draws whatever the buffers hold; it leaves the cursor where it was. Both treat a row as four
 * bytes in each of four planes.
 */
#include <cstdint>

#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/bouncing_logo/bouncing_logo.h"
#include "show/bouncing_logo/logo_geometry.h"
#include "show/show_image.h"

namespace {

constexpr std::int16_t rightmost_cursor = 352;

GlyphBuffers& glyph_buffers(int plane) {
    FontBlock& font = show_image.font_block;
    return plane < 3 ? font.glyph_buffers_0_to_2[plane].buffers : font.glyph_buffers_3;
}

std::uint32_t four_bytes(const std::uint8_t* b) {
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
           std::uint32_t{b[3]} << 24;
}

// Low byte first, as in four_bytes, so that each screen byte meets its own mask and data byte.
std::uint32_t read_four_bytes(std::uint16_t a) {
    return std::uint32_t{platform::video_read8(a)} |
           std::uint32_t{platform::video_read8(static_cast<std::uint16_t>(a + 1))} << 8 |
           std::uint32_t{platform::video_read8(static_cast<std::uint16_t>(a + 2))} << 16 |
           std::uint32_t{platform::video_read8(static_cast<std::uint16_t>(a + 3))} << 24;
}

}  // namespace

void fetch_glyph(int n) {
    const FontBlock& font = show_image.font_block;
    const int cell = font.glyph_table[n];
    for (int t = 0; t < logo_glyph_rows; ++t)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) {
                const std::uint8_t ink = font.font_sheet[k][cell + font_sheet_row_bytes * t + j];
                glyph_buffers(k).data[4 * t + j] = ink;
                // Ink 0 gives mask FFh, which keeps the screen byte; ink 05h gives FAh, which
                // clears just the bits that the ink then sets.
                glyph_buffers(k).mask[4 * t + j] = static_cast<std::uint8_t>(ink ^ 0xFF);
            }
}

// The glyph's left edge lies one glyph width left of the cursor. Source plane k
// goes to the plane k places right of the cursor's, one byte further once
// that passes plane 3.
void draw_glyph() {
    const LogoBlock& logo = show_image.logo_block;
    const std::int16_t x = logo.text_x > rightmost_cursor ? rightmost_cursor : logo.text_x;
    int plane = x & 3;
    std::int32_t a =
        logo.draw_page + (x >> 2) + logo_row_bytes * logo.text_y - logo_glyph_width / 4;
    for (int k = 0; k < 4; ++k) {
        // If x & 3 is 2, source planes 0 to 3 go to planes 2, 3, 0 and 1, the last two one byte
        // further right.
        if (k > 0 && ++plane == 4) {
            plane = 0;
            ++a;
        }
        platform::set_map_mask(static_cast<std::uint8_t>(1 << plane));
        // The map mask steers writes only; reading the old pixels back needs the plane's number in
        // the read map.
        platform::set_read_map(static_cast<std::uint8_t>(plane));
        const GlyphBuffers& glyph = glyph_buffers(k);
        for (int t = 0; t < logo_glyph_rows; ++t) {
            const auto row = static_cast<std::uint16_t>(a + logo_row_bytes * t);
            const std::uint32_t old = read_four_bytes(row);
            platform::video_write32(
                row, (old & four_bytes(glyph.mask + 4 * t)) | four_bytes(glyph.data + 4 * t));
        }
    }
}
