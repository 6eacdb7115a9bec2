#include <cstdint>

#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/dot_cube/cube_geometry.h"
#include "show/dot_cube/dot_cube_routines.h"
#include "show/show_image.h"

namespace {

constexpr int text_end_index = 632;  // byte offset of entry 316, the first blank

}  // namespace

// One byte column of the ring per call, four font columns, one per plane,
// stored at both places of the column.
void draw_scroller_step() {
    CubeBlock& cube = show_image.cube_block;
    const int p = cube.scroll_pan;
    for (int q = 0; q < 4; ++q) {
        platform::set_map_mask(static_cast<std::uint8_t>(1 << q));
        for (int r = 0; r < scroller_glyph_height; ++r) {
            const std::uint8_t b =
                cube.scroller_font[cube.glyph_pointer + scroller_font_row_bytes * r];
            const int row = cube_row_bytes * (scroller_text_row + r);
            const int column = row + p - 2;
            platform::video_write8(static_cast<std::uint16_t>(column + scroller_ring_columns), b);
            platform::video_write8(static_cast<std::uint16_t>(column), b);
        }
        ++cube.glyph_pointer;
        ++cube.glyph_column;
        if (cube.glyph_column == scroller_glyph_width) {
            cube.glyph_column = 0;
            cube.text_index = static_cast<std::int16_t>(cube.text_index + 2);
            if (cube.text_index == text_end_index) cube.text_end_flag = 1;
            cube.glyph_pointer = static_cast<std::int16_t>(cube.scroll_text[cube.text_index / 2]);
        }
    }
    ++cube.scroll_pan;
    if (cube.scroll_pan == scroller_ring_columns) cube.scroll_pan = 0;
}
