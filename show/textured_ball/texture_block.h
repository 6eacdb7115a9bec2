// The texture block: the ball's texture and mask, the sine table, the
// palettes and the scene's state.
#pragma once

#include <cstdint>

#include "assets/textured_ball_texture.h"
#include "show/block_layout.h"
#include "show/sine_table.h"
#include "show/textured_ball/ball_geometry.h"
#include "show/textured_ball/ball_table_block.h"

// Must stay a power of two: draw_ball wraps coordinates with 127 and forms its index as u | v <<
// 7.
inline constexpr int ball_texture_size = 128;

#pragma pack(push, 1)

struct TextureBlock {
    std::uint8_t ball_texture[ball_texture_size][ball_texture_size];
    // 0xFF outside the disc and 0 inside, once build_ball_tables has derived it from the completed
    // U table.
    std::uint8_t ball_mask[ball_table_rows][ball_table_columns];
    std::int16_t sine_table[256];
    std::uint8_t current_palette[768];
    std::uint8_t target_palette[96];  // colours 0..31
    std::uint8_t unused_after_target[4];
    // Tied to flip_flag: 82 while the flag is 0, 0 while it is 1. flip_pages changes both
    // together.
    std::int16_t draw_page;
    std::int16_t flip_flag;
    std::int16_t u_offset, v_offset;
    std::int16_t u_phase, v_phase;
    std::int16_t fade_in_count;
    std::int16_t unused_state_word;
    std::int16_t frame_count;
    std::uint8_t unused_after_state[10];
};

#pragma pack(pop)

// The asserts pin the packed layout: the state words start at A644h, and frame_count is the ninth
// of them, hence + 16.
static_assert(sizeof(TextureBlock) == 42592);
static_assert(offsetof(TextureBlock, ball_mask) == 0x4000);
static_assert(offsetof(TextureBlock, sine_table) == 0xA0E0);
static_assert(offsetof(TextureBlock, current_palette) == 0xA2E0);
static_assert(offsetof(TextureBlock, target_palette) == 0xA5E0);
static_assert(offsetof(TextureBlock, draw_page) == 0xA644);
static_assert(offsetof(TextureBlock, frame_count) == 0xA644 + 16);

namespace texture_block_building {

inline constexpr std::uint8_t target_palette[96] = {
    0, 0,  0,  0, 0,  60, 0,  40, 20, 0, 8,  52, 0,  48, 12, 0,  60, 0,  12, 48, 0,  0, 24, 36,
    0, 48, 8,  0, 16, 44, 0,  32, 28, 0, 12, 48, 0,  4,  56, 8,  48, 0,  4,  56, 0,  0, 44, 16,
    0, 52, 8,  8, 52, 0,  0,  28, 32, 0, 28, 28, 20, 40, 0,  0,  36, 24, 0,  0,  4,  0, 56, 4,
    0, 8,  48, 0, 0,  0,  24, 36, 0,  0, 20, 40, 16, 44, 0,  28, 32, 0,  32, 32, 32, 0, 0,  0};

}  // namespace texture_block_building

// What is not set here starts at zero. The current palette is therefore black for the fade-in, and
// flip_flag 0 agrees with drawing first into the right page while set_up_ball_screen shows the
// left one.
constexpr TextureBlock stored_texture_block() {
    TextureBlock block{};
    for (int v = 0; v < ball_texture_size; ++v)
        for (int u = 0; u < ball_texture_size; ++u)
            block.ball_texture[v][u] = asset::textured_ball_texture[ball_texture_size * v + u];
    for (int i = 0; i < 256; ++i) block.sine_table[i] = sine_entry(i);
    copy_bytes(block.target_palette, texture_block_building::target_palette);
    block.draw_page = right_page;
    // V starts 32 entries ahead of U, an eighth of the 256-entry sine table.
    block.v_phase = 32;
    return block;
}
