// The front ends' rules that the page applies on its own thread, from the
// host's core, as a small module of its own (page_rules.wasm: no runtime, and
// no imports but the two calls that a growing memory and an abort make): the
// window's scaling rule (host/outputs/frame_scaling.h), for the 4:3 picture
// in the page's area and the whole-pixel prescale before the smooth scale;
// the host keys (host/run/front_end_keys.h), which must act inside the key's
// own event for the browser to allow fullscreen; the keyboard's table
// (host/run/scan_codes.h), from which the page learns the key behind each
// KeyboardEvent.code that it sends to the worker; and the window's own
// scaler (host/outputs/rgb_scaler.h), which makes the canvas's picture in
// this module's memory, only the rows that changed.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "host/outputs/frame_scaling.h"
#include "host/outputs/rgb_scaler.h"
#include "host/run/front_end_keys.h"
#include "host/run/scan_codes.h"

namespace {

// The frame that the page draws next and the picture for its canvas: the
// page fills the frame, the scaler writes the picture, and the page puts the
// bands of rows written onto the canvas.
struct CanvasPicture {
    pc::Frame frame;
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    host::RgbScaler scaler{host::PixelLayout::rgba_bytes};
    const std::vector<host::RgbScaler::RowBand>* bands = nullptr;
};

CanvasPicture& canvas_picture() {
    static CanvasPicture picture;
    return picture;
}

}  // namespace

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

// Room for the next frame's pixels (`width` x `height`, one byte each); its
// palette (256 x red, green, blue) goes to krv_frame_palette(). Memory may
// grow: the page takes its views of it again after each call.
EMSCRIPTEN_KEEPALIVE std::uint8_t* krv_frame_pixels(int width, int height) {
    pc::Frame& frame = canvas_picture().frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return frame.pixels.data();
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* krv_frame_palette() {
    return canvas_picture().frame.palette.data();
}

// The canvas's picture, `width` x `height` pixels of four bytes (red, green,
// blue, alpha).
EMSCRIPTEN_KEEPALIVE std::uint32_t* krv_picture(int width, int height) {
    CanvasPicture& picture = canvas_picture();
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return picture.pixels.data();
}

// Scales the frame into the picture: where `kept` (the canvas holds the
// picture of the frame scaled last), only the rows that read a changed
// source row. Returns how many bands of rows it wrote.
EMSCRIPTEN_KEEPALIVE int krv_scale_frame(int kept) {
    CanvasPicture& p = canvas_picture();
    const host::IntegerFactors prescale =
        host::sharp_prescale(p.frame.width, p.frame.height, p.width, p.height);
    p.bands = &p.scaler.scale(p.frame, prescale, p.width, p.height, p.pixels.data(), 4 * p.width,
                              kept != 0);
    return static_cast<int>(p.bands->size());
}

// Band `index` of the last scale: its first row and its count of rows.
EMSCRIPTEN_KEEPALIVE int krv_band_first(int index) {
    return (*canvas_picture().bands)[static_cast<std::size_t>(index)].first;
}

EMSCRIPTEN_KEEPALIVE int krv_band_rows(int index) {
    return (*canvas_picture().bands)[static_cast<std::size_t>(index)].count;
}
}
