#include <cstdint>

#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/bouncing_logo/bouncing_logo.h"
#include "show/bouncing_logo/logo_geometry.h"
#include "show/show_image.h"

namespace {

constexpr std::int16_t band_top = 179, band_rows = 120;
constexpr std::uint8_t strip_colour = 32, panel_colour = 34;
constexpr std::uint16_t strip_bytes = 10, panel_bytes = 70;
constexpr int pass_bytes = 72;
constexpr int sub_table_bytes = 2 * pass_bytes;

std::uint16_t address(std::int32_t v) {
    return static_cast<std::uint16_t>(v);
}

// The panel's look in the band where the logo moves: full rows above the
// logo, only the left strip beside it (the logo's rows paint the rest).
void repair_background(const LogoBlock& logo) {
    std::int32_t row = logo.draw_page + logo_row_bytes * band_top;
    for (std::int16_t n = 0; n < band_rows - logo.logo_height; ++n, row += logo_row_bytes) {
        platform::video_fill(address(row), strip_colour, strip_bytes);
        platform::video_fill(address(row + strip_bytes), panel_colour, panel_bytes);
    }
    for (std::int16_t n = 0; n < logo.logo_height; ++n, row += logo_row_bytes)
        platform::video_fill(address(row), strip_colour, strip_bytes);
}

// Logo row i: 288 output pixels centred on x = 162, in four passes of one
// plane each; the row phase picks where the passes start.
void draw_logo_row(LogoBlock& logo, std::int16_t i) {
    const std::int16_t dev = logo.width_deviation_table[i];
    const int r = (dev + 12) >> 1;
    const std::uint8_t* texture_row = logo.logo_texture + logo.row_offset_table[i];
    const std::int32_t y = logo.logo_top + i;
    const std::int32_t b0 = logo.draw_page - ((260 + dev) >> 3) + 40 + logo_row_bytes * y;
    const int phase = (160 - ((dev + 260) >> 1)) & 3;
    logo.row_phase = static_cast<std::int16_t>(2 * phase);
    std::int32_t start = b0;
    for (int p = 0; p < 4; ++p) {
        start += logo.address_steps[phase + p];
        platform::out16(vga::sequencer_index_port, logo.map_mask_words[phase + p]);
        const int sub_table = logo.plane_sub_table_offsets[p] / sub_table_bytes;
        for (int j = 0; j < pass_bytes; j += 4)
            platform::video_write32(
                address(start + j),
                std::uint32_t{texture_row[logo.width_tables[r][sub_table][j]]} |
                    std::uint32_t{texture_row[logo.width_tables[r][sub_table][j + 1]]} << 8 |
                    std::uint32_t{texture_row[logo.width_tables[r][sub_table][j + 2]]} << 16 |
                    std::uint32_t{texture_row[logo.width_tables[r][sub_table][j + 3]]} << 24);
    }
}

}  // namespace

void draw_logo_rows() {
    LogoBlock& logo = show_image.logo_block;
    platform::set_map_mask(vga::map_mask_all_planes);
    repair_background(logo);
    for (std::int16_t i = 0; i < logo.logo_height; ++i) draw_logo_row(logo, i);
}
