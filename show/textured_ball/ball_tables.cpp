#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/show_image.h"
#include "show/textured_ball/ball_routines.h"

namespace {

constexpr int last_row = ball_table_rows - 1;  // 154, the mirror axis is row 77
constexpr int banner_byte_columns = banner_row_bytes / 4;

// Plane p of byte 1 + j of a banner row takes banner pixel 4 j + p, so the
// banner covers pixels 4..315.
void draw_banner(std::uint16_t page) {
    const BallTableBlock& block = show_image.ball_table_block;
    std::uint8_t plane_bytes[banner_byte_columns];
    for (int y = 0; y < banner_rows; ++y) {
        const auto row_start =
            static_cast<std::uint16_t>(page + ball_row_bytes * (banner_top + y) + banner_left / 4);
        for (int p = 0; p < 4; ++p) {
            platform::set_map_mask(static_cast<std::uint8_t>(1 << p));
            for (int j = 0; j < banner_byte_columns; ++j)
                plane_bytes[j] = block.banner[y][4 * j + p];
            platform::video_copy_in(row_start, plane_bytes, banner_byte_columns);
        }
    }
}

}  // namespace

// The stored upper half of the U table gives its lower half by the vertical
// mirror and the whole V table by a quarter turn.
void build_ball_tables() {
    BallTableBlock& tables = show_image.ball_table_block;
    for (int r = 0; r < ball_stored_u_rows; ++r)
        for (int c = 0; c < ball_table_columns; ++c) {
            const std::uint8_t s = tables.u_table[r][c];
            tables.u_table[last_row - r][c] = s;
            if (c <= last_row) {
                tables.v_table[last_row - c][r] = s;
                tables.v_table[last_row - c][last_row - r] = s;
            }
        }
    TextureBlock& texture = show_image.texture_block;
    for (int y = 0; y < ball_table_rows; ++y)
        for (int x = 0; x < ball_table_columns; ++x)
            texture.ball_mask[y][x] = tables.u_table[y][x] == ball_outside ? 0xFF : 0x00;
    draw_banner(left_page);
    draw_banner(right_page);
}
