#include "show/show_image.h"

// Initialised when the program is built: the image holds the stored values.
constinit ShowImage show_image = {
    stored_first_zooming_picture_block(),
    stored_second_zooming_picture_block(),
    stored_bounce_block(),
    stored_logo_block(),
    stored_font_block(),
    stored_first_title_picture(),
    stored_palette_set(),
    stored_second_title_picture(),
    stored_ball_table_block(),
    stored_texture_block(),
    stored_cube_block(),
};
