/*
 * Runs the ball scene as one loop: draw the hidden page, move the texture offsets, flip, wait for
 * the retrace, then step the palette. All state between frames lives in the texture block of
 * show_image. The screen is set up before the tables are built, because building them also draws
 * the banner, which the clearing would wipe out.
 */
#include "show/textured_ball/textured_ball.h"

#include "platform/vga_registers.h"
#include "show/show.h"
#include "show/show_image.h"
#include "show/textured_ball/ball_routines.h"

namespace {

constexpr std::uint16_t fade_bytes = 96;  // colours 0..31
constexpr int fade_in_steps = 64;
constexpr int fade_out_after_frame = 490;
constexpr int last_frame = 561;

// Both sines run from the same table; v moves twice as fast over half the range.
void advance_offsets(TextureBlock& block) {
    block.u_phase = static_cast<std::int16_t>(block.u_phase + 1);
    // The phases keep counting and only the index wraps at 256, so U repeats after 256 frames and
    // V after 128. The offsets can be negative; draw_ball's wrap allows for that.
    block.u_offset = static_cast<std::int16_t>(block.sine_table[block.u_phase & 0xFF] >> 7);
    block.v_phase = static_cast<std::int16_t>(block.v_phase + 2);
    block.v_offset = static_cast<std::int16_t>(block.sine_table[block.v_phase & 0xFF] >> 8);
}

// The page just drawn is shown; the next frame draws into the other one.
void flip_pages(TextureBlock& block) {
    block.flip_flag = static_cast<std::int16_t>(block.flip_flag ^ 1);
    const std::uint16_t shown = block.flip_flag == 1 ? right_page : left_page;
    block.draw_page = static_cast<std::int16_t>(block.flip_flag == 1 ? left_page : right_page);
    platform::set_display_start(shown);
}

void fade_in_step(TextureBlock& block) {
    for (int i = 0; i < fade_bytes; ++i) {
        // The step may overshoot by one and is then cut back: with a target of 20, 20 becomes 21
        // and returns to 20.
        const auto raised = static_cast<std::uint8_t>(block.current_palette[i] + 1);
        block.current_palette[i] =
            raised > block.target_palette[i] ? block.target_palette[i] : raised;
    }
    load_palette(block.current_palette, fade_bytes);
}

void fade_out_step(TextureBlock& block) {
    for (int i = 0; i < fade_bytes; ++i)
        if (block.current_palette[i] > 0) --block.current_palette[i];
    load_palette(block.current_palette, fade_bytes);
}

}  // namespace

void run_textured_ball() {
    TextureBlock& block = show_image.texture_block;
    set_up_ball_screen();
    build_ball_tables();
    for (;;) {
        draw_ball();
        advance_offsets(block);
        flip_pages(block);
        wait_vertical_retrace();
        if (block.fade_in_count < fade_in_steps) {
            fade_in_step(block);
            ++block.fade_in_count;
        }
        ++block.frame_count;
        // Frames 491 to 561 give 71 steps, more than the largest target value of 60, so the
        // colours reach black before the return.
        if (block.frame_count > fade_out_after_frame) fade_out_step(block);
        if (block.frame_count >= last_frame) return;
    }
}
