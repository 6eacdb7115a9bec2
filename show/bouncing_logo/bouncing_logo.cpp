/*
 * Runs the scene from screen set-up to fade-out, one loop pass per frame. The text goes onto both
 * pages once; each pass then builds the row tables, draws the logo into draw_page, flips the
 * pages, waits for the retrace and moves the logo for the next pass. The routines share the logo
 * block in show_image, whose scene_clock starts the fade-out and ends the loop.
 */
#include "show/bouncing_logo/bouncing_logo.h"

#include <cstdint>

#include "platform/vga_registers.h"
#include "show/bouncing_logo/logo_geometry.h"
#include "show/show.h"
#include "show/show_image.h"

namespace {

constexpr std::int16_t first_cursor_x = 32, line_end_x = 320, line_step = 30;
constexpr std::int16_t lowest_top = 234, highest_top = 179;
constexpr std::int16_t last_fade_in_step = 63;
// The clock gains 2 a frame: fading starts at 1052 in frame 526 and the loop ends at 1122 in frame
// 561. That gives 36 steps, where 21 take 63 down to 0.
constexpr std::int16_t fade_out_after = 1050, end_after = 1120;

// 18 glyphs a line on three lines, on both pages; never redrawn, since the
// logo stays below the text.
void place_text() {
    LogoBlock& logo = show_image.logo_block;
    for (int n = 0; n < panel_text_glyphs; ++n) {
        fetch_glyph(n);
        logo.draw_page = page_b;
        draw_glyph();
        logo.draw_page = page_a;
        draw_glyph();
        logo.text_x = logo_word(logo.text_x + logo_glyph_width);
        // The test is for equality, so the line must end exactly here: 32 + 18 * 16 = 320.
        if (logo.text_x == line_end_x) {
            logo.text_x = first_cursor_x;
            logo.text_y = logo_word(logo.text_y + line_step);
        }
    }
}

// Shows the page just drawn and draws the other one next.
void flip_pages() {
    LogoBlock& logo = show_image.logo_block;
    logo.draw_page = page_b;
    std::int16_t shown = page_a;
    logo.flip_flag ^= 1;
    if (logo.flip_flag == 1) {
        logo.draw_page = page_a;
        shown = page_b;
    }
    platform::set_display_start(static_cast<std::uint16_t>(shown));
}

void fade_in_step() {
    LogoBlock& logo = show_image.logo_block;
    for (int i = 0; i < 768; ++i) {
        // The signed comparison holds because DAC components stay within 0..63; a component of 14
        // stops after 14 steps.
        const auto raised = static_cast<std::int8_t>(logo.current_palette[i] + 1);
        const auto target = static_cast<std::int8_t>(logo.target_palette[i]);
        logo.current_palette[i] = static_cast<std::uint8_t>(raised > target ? target : raised);
    }
    load_palette(logo.current_palette, 768);
    ++logo.fade_in_count;
}

void fade_out_step() {
    LogoBlock& logo = show_image.logo_block;
    // Values below 3 go straight to 0, since the subtraction would wrap in a byte.
    for (std::uint8_t& c : logo.current_palette) c = static_cast<std::uint8_t>(c < 3 ? 0 : c - 3);
    load_palette(logo.current_palette, 768);
}

// The top edge moves by the velocity and turns at rows 234 and 179.
void bounce_step() {
    LogoBlock& logo = show_image.logo_block;
    logo.logo_top = logo_word(logo.logo_top + logo.logo_velocity);
    if (logo.logo_top > lowest_top) {
        logo.logo_velocity = logo_word(-logo.logo_velocity);
        logo.logo_top = lowest_top;
    }
    if (logo.logo_top < highest_top) {
        logo.logo_velocity = logo_word(-logo.logo_velocity);
        logo.logo_top = highest_top;
    }
}

}  // namespace

void run_bouncing_logo() {
    LogoBlock& logo = show_image.logo_block;
    set_up_logo_screen();
    build_width_tables();
    place_text();
    for (;;) {
        build_row_tables();
        draw_logo_rows();
        flip_pages();
        // The new display start takes hold at the retrace; until then the page to be drawn next
        // may still be on screen.
        wait_vertical_retrace();
        if (logo.fade_in_count <= last_fade_in_step) fade_in_step();
        bounce_step();
        logo.scene_clock = logo_word(logo.scene_clock + 2);
        if (logo.scene_clock > fade_out_after) fade_out_step();
        if (logo.scene_clock > end_after) return;
    }
}
