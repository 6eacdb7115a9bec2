/*
 * Runs the scenes in sequence, each until it returns, and switches the position record to the next
 * part before that part's first frame is counted.
 */
#include "show/show.h"

#include "platform/platform.h"
#include "show/bouncing_ball/bouncing_ball.h"
#include "show/bouncing_logo/bouncing_logo.h"
#include "show/dot_cube/dot_cube.h"
#include "show/position_record.h"
#include "show/show_parts.h"
#include "show/textured_ball/textured_ball.h"
#include "show/title_pictures.h"
#include "show/zooming_picture/zooming_picture.h"

void run_show() {
    show_title_pictures();
    start_show_part(show_part_index("dot_cube"));
    run_dot_cube();
    start_show_part(show_part_index("textured_ball"));
    run_textured_ball();
    start_show_part(show_part_index("bouncing_ball"));
    run_bouncing_ball();
    start_show_part(show_part_index("zooming_picture"));
    run_zooming_picture();
    start_show_part(show_part_index("bouncing_logo"));
    run_bouncing_logo();
    // Has to come before dos_terminate: run_show never returns, so no later statement could mark
    // the show as over.
    end_show();
    platform::dos_terminate(0);
}
