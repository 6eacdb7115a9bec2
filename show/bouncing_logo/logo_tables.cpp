/*
 * Precomputes the tables that stretch and bend the banner: source columns for each width, then
 * source offsets and width deviations for each row at the current height. Both builders write into
 * the shared logo block. build_row_tables reads floor_row, logo_top and the half-sine table, so
 * those must be up to date before it is called.
 */
#include <cstdint>

#include "show/bouncing_logo/bouncing_logo.h"
#include "show/bouncing_logo/logo_geometry.h"
#include "show/show_image.h"

namespace {

constexpr std::int16_t first_width = 244, last_width = 274;
constexpr std::int16_t filler_column = 261;
constexpr std::int32_t texture_columns = 261;  // columns 0..260 carry the banner
constexpr std::int16_t profile_first_entry = 16, profile_points = 100;
constexpr std::int16_t rest_height = 80;

}  // namespace

void build_width_tables() {
    LogoBlock& logo = show_image.logo_block;
    for (logo.width_loop_width = first_width; logo.width_loop_width <= last_width;
         logo.width_loop_width = logo_word(logo.width_loop_width + 2)) {
        const std::int16_t width = logo.width_loop_width;
        const int r = (width - first_width) / 2;
        // Output columns past the width keep 261, one beyond the banner's last column.
        for (int p = 0; p < 4; ++p)
            for (int j = 0; j < logo_output_pixels / 4; ++j)
                logo.width_tables[r][p][j] = filler_column;
        for (logo.width_loop_column = 0; logo.width_loop_column < width;
             logo.width_loop_column = logo_word(logo.width_loop_column + 1)) {
            // At width 244, column 243 is plane 3, byte 60, and gets 243 * 261 / 244 = 259.
            const std::int16_t c = logo.width_loop_column;
            logo.width_tables[r][c % 4][c / 4] =
                logo_word(std::int32_t{c} * texture_columns / width);
        }
    }
}

void build_row_tables() {
    LogoBlock& logo = show_image.logo_block;
    // With h 80, row 40 gets 62 * 40 / 80 = 31, times 262 = 8122; dividing first keeps every
    // offset a multiple of 262.
    const std::int16_t h = logo_word(logo.floor_row - logo.logo_top);
    logo.logo_height = h;
    for (std::int16_t i = 0; i < h; ++i)
        logo.row_offset_table[i] = logo_word(std::int32_t{62} * i / h * 262);
    // The deviation table holds each row's profile sine until the last pass.
    for (std::int16_t i = 0; i < h; ++i)
        logo.width_deviation_table[i] =
            logo.half_sine_table[profile_first_entry + std::int32_t{profile_points} * i / h];
    for (std::int16_t i = 0; i < h; ++i) {
        // The divisor is the word 8000h: negative, so a squashed banner bulges.
        const std::int32_t a =
            std::int32_t{6} * logo.width_deviation_table[i] / std::int32_t{-32768};
        // A sine of 32767 makes a -5; at height 56, d is -5 * -24 / 24 = 5 and 10 is stored. At
        // height 80 the deviation is 0.
        const std::int32_t d = a * (h - rest_height) / 24;
        logo.width_deviation_table[i] = logo_word(2 * d);
    }
}
