/*
 * Plays the scenes one after another, then exits to DOS with code 0. The dot cube must follow the
 * title pictures, whose video mode it modifies.
 */
#include "show/show.h"

#include "platform/platform.h"
#include "show/bouncing_ball/bouncing_ball.h"
#include "show/bouncing_logo/bouncing_logo.h"
#include "show/dot_cube/dot_cube.h"
#include "show/textured_ball/textured_ball.h"
#include "show/title_pictures.h"
#include "show/zooming_picture/zooming_picture.h"

void run_show() {
    show_title_pictures();
    run_dot_cube();
    run_textured_ball();
    run_bouncing_ball();
    run_zooming_picture();
    run_bouncing_logo();
    platform::dos_terminate(0);
}
