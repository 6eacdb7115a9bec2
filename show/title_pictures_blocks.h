// The title pictures' blocks: two pictures and the palette set.
#pragma once

#include <cstdint>

#include "assets/title_late_again_palette.h"
#include "assets/title_late_again_rows.h"
#include "assets/title_omb_palette.h"
#include "assets/title_omb_rows.h"
#include "show/block_layout.h"

inline constexpr int title_picture_width = 320;
inline constexpr int title_picture_height = 200;

#pragma pack(push, 1)

// 200 rows of 320 colour indices, top row first.
struct TitlePicture {
    std::uint8_t pixels[title_picture_width * title_picture_height];
};

struct PaletteSet {
    std::uint8_t current_palette[768];  // what the fades last wrote to the DAC
    std::uint8_t second_picture_palette[768];
    std::uint8_t first_picture_palette[768];
};

#pragma pack(pop)

static_assert(sizeof(TitlePicture) == 64000);
static_assert(sizeof(PaletteSet) == 2304);
static_assert(offsetof(PaletteSet, second_picture_palette) == 768);
static_assert(offsetof(PaletteSet, first_picture_palette) == 1536);

// The first picture presents the group, the second the intro.
constexpr TitlePicture stored_first_title_picture() {
    TitlePicture picture{};
    copy_bytes(picture.pixels, asset::title_omb_rows);
    return picture;
}

constexpr TitlePicture stored_second_title_picture() {
    TitlePicture picture{};
    copy_bytes(picture.pixels, asset::title_late_again_rows);
    return picture;
}

constexpr PaletteSet stored_palette_set() {
    PaletteSet set{};
    copy_bytes(set.second_picture_palette, asset::title_late_again_palette);
    copy_bytes(set.first_picture_palette, asset::title_omb_palette);
    return set;
}
