// The show's data blocks, in image order. One struct holds them all so that
// their order and their sizes in the image are those of the layout, with no
// gaps between them; the blocks carry their stored values and are rewritten
// in place while the show runs.
#pragma once

#include "show/bouncing_ball/bounce_block.h"
#include "show/bouncing_logo/font_block.h"
#include "show/bouncing_logo/logo_block.h"
#include "show/dot_cube/cube_block.h"
#include "show/textured_ball/ball_table_block.h"
#include "show/textured_ball/texture_block.h"
#include "show/title_pictures_blocks.h"
#include "show/zooming_picture/zooming_picture_blocks.h"

inline constexpr std::uint32_t show_stack_bytes = 512;

#pragma pack(push, 1)

struct ShowImage {
    FirstZoomingPictureBlock first_zooming_picture_block;
    SecondZoomingPictureBlock second_zooming_picture_block;
    BounceBlock bounce_block;
    LogoBlock logo_block;
    FontBlock font_block;
    TitlePicture first_title_picture;
    PaletteSet palette_set;
    TitlePicture second_title_picture;
    BallTableBlock ball_table_block;
    TextureBlock texture_block;
    CubeBlock cube_block;
};

#pragma pack(pop)

static_assert(sizeof(ShowImage) == 405568);
static_assert(offsetof(ShowImage, second_zooming_picture_block) == 65536);
static_assert(offsetof(ShowImage, bounce_block) == 69184);
static_assert(offsetof(ShowImage, logo_block) == 83536);
static_assert(offsetof(ShowImage, font_block) == 112192);
static_assert(offsetof(ShowImage, first_title_picture) == 144304);
static_assert(offsetof(ShowImage, palette_set) == 208304);
static_assert(offsetof(ShowImage, second_title_picture) == 210608);
static_assert(offsetof(ShowImage, ball_table_block) == 274608);
static_assert(offsetof(ShowImage, texture_block) == 339040);
static_assert(offsetof(ShowImage, cube_block) == 381632);

extern ShowImage show_image;
