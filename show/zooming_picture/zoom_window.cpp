/*
 * Scales the picture by table look-up. build_zoom_tables does the multiplications once for each
 * column and row, and draw_zoom_window only adds a row entry to a column entry to find each pixel.
 * The tables must therefore be rebuilt after each change of zoom_factor and before the next draw.
 */
#include "show/zooming_picture/zoom_window.h"

#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/show_image.h"
#include "show/zooming_picture/zoom_geometry.h"

namespace {

constexpr int picture_centre = 128;
constexpr std::uint16_t window_first_byte = zoom_row_bytes * zoom_window_top + zoom_window_left / 4;

// The rows beside the bar are narrower: bytes per plane for each part.
struct WindowPart {
    int rows;
    int bytes;
};
// The first 114 rows end at screen row 45 + 114 = 159, where the bar begins. Below that, 36 bytes
// are 144 pixels, ending at column 159, just left of the bar.
constexpr WindowPart window_parts[] = {{114, 48}, {86, 36}};

SecondZoomingPictureBlock& block() {
    return show_image.second_zooming_picture_block;
}

// Picture coordinate of window position `n` steps from the centre: the
// product shifted right rounds towards minus infinity; coordinates wrap.
std::uint8_t picture_coordinate(int n, std::int16_t zoom) {
    // A zoom of 256 is full size, and larger values shrink the picture. At 256, n = -96 gives 32;
    // at 128, n = -1 gives 127 while n = 1 gives 128.
    const std::int32_t product = static_cast<std::int32_t>(n) * zoom;
    const auto scaled = static_cast<std::int16_t>(product >> 8);
    return static_cast<std::uint8_t>(scaled + picture_centre);
}

}  // namespace

void build_zoom_tables() {
    SecondZoomingPictureBlock& b = block();
    for (int x = 0; x < zoom_window_columns; ++x) {
        // Columns are grouped by plane, since the drawing loop reads consecutive entries from 48 *
        // p. Column 5, the second byte of plane 1, is read from entry 49.
        const int entry = b.plane_offset_table[x % 4] / 2 + x / 4;
        b.zoom_column_table[entry] = picture_coordinate(x - window_centre_column, b.zoom_factor);
    }
    for (int y = 0; y < zoom_window_rows; ++y)
        b.zoom_row_table[y] = static_cast<std::uint16_t>(
            picture_coordinate(y - window_centre_row, b.zoom_factor) << 8);
}

void draw_zoom_window() {
    const SecondZoomingPictureBlock& b = block();
    const std::uint8_t* picture = show_image.first_zooming_picture_block.zoom_picture;
    auto start = static_cast<std::uint16_t>(b.zoom_draw_offset + window_first_byte);
    int y = 0;
    for (const WindowPart& part : window_parts)
        for (int row = 0; row < part.rows; ++row, ++y) {
            // The row coordinate is already in the high byte, so adding a column from 0 to 255
            // gives the index into a picture with 256 bytes a row: row 28, column 32 is 7200.
            const std::uint16_t row_entry = b.zoom_row_table[y];
            for (int p = 0; p < 4; ++p) {
                platform::set_map_mask(static_cast<std::uint8_t>(1 << p));
                const std::int16_t* columns = &b.zoom_column_table[48 * p];
                for (int j = 0; j < part.bytes; j += 4) {
                    auto pixel = [&](int i) -> std::uint32_t {
                        return picture[static_cast<std::uint16_t>(row_entry + columns[j + i])];
                    };
                    // The lowest address takes the lowest-numbered entry.
                    platform::video_write32(
                        static_cast<std::uint16_t>(start + j),
                        pixel(0) | pixel(1) << 8 | pixel(2) << 16 | pixel(3) << 24);
                }
            }
            start = static_cast<std::uint16_t>(start + zoom_row_bytes);
        }
}
