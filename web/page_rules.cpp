// The front ends' rules that the page applies on its own thread, from the
// host's core, as a small module of its own (page_rules.wasm: no imports, no
// runtime): the window's scaling rule (host/outputs/frame_scaling.h), for the
// 4:3 picture in the page's area and the whole-pixel prescale before the
// smooth scale; the host keys (host/run/front_end_keys.h), which must act
// inside the key's own event for the browser to allow fullscreen; and the
// keyboard's table (host/run/scan_codes.h), from which the page learns the
// key behind each KeyboardEvent.code that it sends to the worker.
#include <emscripten.h>

#include "host/outputs/frame_scaling.h"
#include "host/run/front_end_keys.h"
#include "host/run/scan_codes.h"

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

EMSCRIPTEN_KEEPALIVE int krv_key_count() {
    return static_cast<int>(host::pc_keys().size());
}

// Key `index`'s HID usage, and its code name (a C string in the module's memory).
EMSCRIPTEN_KEEPALIVE int krv_key_usage(int index) {
    return static_cast<int>(host::pc_keys()[static_cast<std::size_t>(index)].key);
}

EMSCRIPTEN_KEEPALIVE const char* krv_key_code(int index) {
    return host::pc_keys()[static_cast<std::size_t>(index)].code;
}

// The host::HostAction of a key with its modifiers.
EMSCRIPTEN_KEEPALIVE int krv_host_action(int usage, int ctrl, int alt) {
    return static_cast<int>(
        host::host_action(static_cast<host::Key>(usage), {.ctrl = ctrl != 0, .alt = alt != 0}));
}
}
