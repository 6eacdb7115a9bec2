// The ball table block: the ball's U and V coordinate tables and the banner.
#pragma once

#include <cstdint>

#include "assets/textured_ball_banner.h"
#include "show/block_layout.h"

inline constexpr int ball_table_rows = 155;
inline constexpr int ball_table_columns = 160;
inline constexpr int ball_stored_u_rows = 78;  // rows 0..77; the rest is their mirror
inline constexpr int ball_centre_column = 77;
inline constexpr int banner_rows = 45;
inline constexpr int banner_row_bytes = 312;
// Marks entries outside the disc. It cannot clash with a coordinate, because 128 * k / n with k <
// n is at most 127.
inline constexpr std::uint8_t ball_outside = 255;

#pragma pack(push, 1)

// Packed, with the layout pinned by the asserts below: each table takes 155 * 160 = 24800 bytes
// (60E0h), and the gap of 480 puts v_table at 62C0h.
struct BallTableBlock {
    std::uint8_t u_table[ball_table_rows][ball_table_columns];
    std::uint8_t unused_60e0h[480];
    std::uint8_t v_table[ball_table_rows][ball_table_columns];
    std::uint8_t banner[banner_rows][banner_row_bytes];
    std::uint8_t unused_after_banner[312];
};

#pragma pack(pop)

static_assert(sizeof(BallTableBlock) == 64432);
static_assert(offsetof(BallTableBlock, unused_60e0h) == 0x60E0);
static_assert(offsetof(BallTableBlock, v_table) == 0x62C0);
static_assert(offsetof(BallTableBlock, banner) == 0xC3A0);

namespace ball_table_building {

// Half the disc's run length on rows 0..77; the lower rows mirror them.
inline constexpr std::uint8_t half_run[ball_stored_u_rows] = {
    8,  15, 19, 22, 25, 28, 30, 33, 35, 37, 38, 40, 42, 43, 44, 46, 47, 48, 50, 51,
    52, 53, 54, 55, 56, 57, 58, 59, 59, 60, 61, 62, 62, 63, 64, 65, 65, 66, 66, 67,
    68, 68, 69, 69, 70, 70, 70, 71, 71, 72, 72, 72, 73, 73, 73, 74, 74, 74, 75, 75,
    75, 75, 76, 76, 76, 76, 76, 76, 76, 77, 77, 77, 77, 77, 77, 77, 77, 77};

// Each run spreads the texture's 128 columns over its pixels.
constexpr void store_u_rows(BallTableBlock& block) {
    for (int y = 0; y < ball_stored_u_rows; ++y) {
        const int h = half_run[y];
        const int n = 2 * h + 1;
        for (int x = 0; x < ball_table_columns; ++x) {
            // k counts pixels from the left end of the run, which is centred on column 77. Row 0
            // has h = 8 and n = 17, so columns 69 to 85 get 0, 7, 15 and so on up to 120. The
            // widest run, n = 155, ends at column 154, so columns 155 to 159 are outside in every
            // row.
            const int k = x - (ball_centre_column - h);
            block.u_table[y][x] =
                k >= 0 && k < n ? static_cast<std::uint8_t>(128 * k / n) : ball_outside;
        }
    }
}

}  // namespace ball_table_building

// Fills only U rows 0 to 77 and the banner. The lower U rows and the whole V table stay zero until
// build_ball_tables derives them.
constexpr BallTableBlock stored_ball_table_block() {
    BallTableBlock block{};
    ball_table_building::store_u_rows(block);
    for (int y = 0; y < banner_rows; ++y)
        for (int x = 0; x < banner_row_bytes; ++x)
            block.banner[y][x] = asset::textured_ball_banner[banner_row_bytes * y + x];
    return block;
}
