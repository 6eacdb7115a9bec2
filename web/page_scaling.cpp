// The window's scaling rule (host/outputs/frame_scaling.h) for the page, which
// draws the picture with the canvas's own scaling (page.js): the 4:3 picture
// in the page's area, and the whole-pixel prescale before the smooth scale.
#include <emscripten.h>

#include "host/outputs/frame_scaling.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int krv_picture_width(int area_width, int area_height) {
    return host::picture_area(area_width, area_height).width;
}

EMSCRIPTEN_KEEPALIVE int krv_picture_height(int area_width, int area_height) {
    return host::picture_area(area_width, area_height).height;
}

EMSCRIPTEN_KEEPALIVE int krv_prescale_x(int frame_width, int frame_height, int target_width,
                                        int target_height) {
    return host::sharp_prescale(frame_width, frame_height, target_width, target_height).x;
}

EMSCRIPTEN_KEEPALIVE int krv_prescale_y(int frame_width, int frame_height, int target_width,
                                        int target_height) {
    return host::sharp_prescale(frame_width, frame_height, target_width, target_height).y;
}
}
