/*
 * Renders the ball by table look-up, plane by plane, packing four pixels into each 32-bit write to
 * the page at draw_page. The whole ball area is rewritten each time, so the page's older frame
 * needs no erasing. The tables and the mask must have been built first.
 */
#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/show_image.h"
#include "show/textured_ball/ball_routines.h"

namespace {

constexpr int texture_wrap = 0x7F;  // offsets wrap the texture at 128
constexpr int texture_row_shift = 7;
constexpr int stores_per_plane = 10;  // 40 bytes of a plane, four at a time

}  // namespace

// Each texel is a look-up from the two coordinate tables; the mask ORs 255
// over everything outside the disc.
void draw_ball() {
    const BallTableBlock& tables = show_image.ball_table_block;
    const TextureBlock& block = show_image.texture_block;
    const std::uint8_t* texture = &block.ball_texture[0][0];
    const int u_offset = block.u_offset;
    const int v_offset = block.v_offset;
    for (int y = 0; y < ball_table_rows; ++y) {
        const std::uint8_t* u_row = tables.u_table[y];
        const std::uint8_t* v_row = tables.v_table[y];
        const std::uint8_t* mask_row = block.ball_mask[y];
        const auto row_start = static_cast<std::uint16_t>(
            block.draw_page + ball_row_bytes * (ball_area_top + y) + ball_area_left / 4);
        for (int p = 0; p < 4; ++p) {
            platform::set_map_mask(static_cast<std::uint8_t>(1 << p));
            for (int i = 0; i < stores_per_plane; ++i) {
                std::uint32_t four_pixels = 0;
                for (int k = 0; k < 4; ++k) {
                    // Pixel x lies in byte 4 * i + k of plane p: i = 1, k = 2, p = 3 gives x = 27,
                    // byte 6 of plane 3.
                    const int x = 16 * i + 4 * k + p;
                    // The AND also brings negative sums into range: 10 - 20 = -10 becomes 118.
                    // Outside entries of 255 fetch a texel too, which the OR then hides.
                    const int u = (u_row[x] + u_offset) & texture_wrap;
                    const int v = (v_row[x] + v_offset) & texture_wrap;
                    const std::uint32_t colour = texture[u | v << texture_row_shift] | mask_row[x];
                    four_pixels |= colour << (8 * k);
                }
                platform::video_write32(static_cast<std::uint16_t>(row_start + 4 * i), four_pixels);
            }
        }
    }
}
