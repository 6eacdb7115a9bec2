#include <cstdint>

#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/dot_cube/dot_cube_routines.h"
#include "show/show.h"
#include "show/show_image.h"

namespace {

constexpr int bars = 10;
constexpr int bar_bytes = 8;
constexpr int full_bar_pixels = 32;
constexpr int frames = 64;
constexpr std::uint8_t gap_colour = 0;

// The planes of a bar's last, partly covered byte, by width mod 4.
constexpr std::uint8_t partial_byte_planes[4] = {0x00, 0x01, 0x03, 0x07};

std::uint16_t bar_offset(int bar) {
    return static_cast<std::uint16_t>(bar_bytes * bar);
}
std::uint8_t bar_colour(int bar) {
    return static_cast<std::uint8_t>(bar + 1);
}

}  // namespace

// With the row width 0 every scan line repeats bytes 0..79, so ten bars are
// drawn into one row; each narrows from its right edge and darkens, four
// frames after its right neighbour.
void run_closing_bars() {
    CubeBlock& cube = show_image.cube_block;
    platform::set_offset(0);
    platform::set_map_mask(vga::map_mask_all_planes);
    platform::set_line_compare(vga::line_compare_none);
    platform::set_display_start(0);
    for (int i = 0; i < bars; ++i) cube.bar_counters[i] = static_cast<std::int16_t>(64 - 4 * i);
    for (int i = 0; i < bars; ++i) platform::video_fill(bar_offset(i), bar_colour(i), bar_bytes);

    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < bars; ++i) {
            platform::set_map_mask(vga::map_mask_all_planes);
            platform::video_fill(bar_offset(i), gap_colour, bar_bytes);
            const int w =
                cube.bar_counters[i] < full_bar_pixels ? cube.bar_counters[i] : full_bar_pixels;
            platform::video_fill(bar_offset(i), bar_colour(i), static_cast<std::uint32_t>(w / 4));
            platform::set_map_mask(partial_byte_planes[w % 4]);
            platform::video_write8(static_cast<std::uint16_t>(bar_offset(i) + w / 4),
                                   bar_colour(i));
            // A bar that is gone keeps black rather than a grey out of the DAC's range.
            const auto grey = static_cast<std::uint8_t>(w > 0 ? 2 * w - 1 : 0);
            std::uint8_t* entry = cube.scene_palette + 3 * bar_colour(i);
            entry[0] = entry[1] = entry[2] = grey;
            if (--cube.bar_counters[i] < 0) cube.bar_counters[i] = 0;
        }
        wait_vertical_retrace();
        load_palette(cube.scene_palette, 48);
    }
}
