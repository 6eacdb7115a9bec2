/*
 * Carries calls between the C++ run and the worker's JavaScript. The wrappers turn 64-bit frame
 * numbers into doubles, exact up to 2^53, and hand strings and buffers over as addresses in the
 * module's memory. Facts, progress and held frames go out; a single number comes back as the next
 * command.
 */
#include "web/study_browser.h"

#include <emscripten.h>

#include "web/show_facts.h"

// clang-format off
EM_JS(void, js_post_show_facts, (const char* json), {
    krvWorker.inspector.postShowFacts(UTF8ToString(json));
});
EM_JS(void, js_post_seek_progress, (double show_frame, double target), {
    krvWorker.inspector.postSeekProgress(show_frame, target);
});
// The strings become JavaScript strings here, but pixels, palette, colours and planes arrive as
// bare addresses of the caller's buffers; in a hold the colours and planes are freed soon after
// the call returns.
EM_JS(void, js_post_held, (double number, int width, int height,
                           const std::uint8_t* pixels, const std::uint8_t* palette,
                           const std::uint32_t* colours, const char* screenshot_name,
                           const std::uint8_t* planes, int plane_bytes, const char* moment_json,
                           const char* frame_hash), {
    krvWorker.inspector.postHeld(number, width, height, pixels, palette, colours,
                                 UTF8ToString(screenshot_name), planes, plane_bytes,
                                 UTF8ToString(moment_json), UTF8ToString(frame_hash));
});
EM_JS(double, js_wait_for_command, (), { return krvWorker.inspector.waitForCommand(); });
// clang-format on

namespace web {

void post_show_facts(const std::string& json) {
    js_post_show_facts(json.c_str());
}

void post_seek_progress(std::uint64_t show_frame, std::uint64_t target) {
    js_post_seek_progress(static_cast<double>(show_frame), static_cast<double>(target));
}

void post_held(const pc::Frame& frame, const host::Colours& colours,
               const std::string& screenshot_name, std::span<const std::uint8_t> planes,
               const std::string& moment_json, const std::string& frame_hash) {
    // `planes` holds four planes end to end, and the count passed is that of one: 262144 bytes go
    // over as 65536.
    js_post_held(static_cast<double>(frame.number), frame.width, frame.height, frame.pixels.data(),
                 frame.palette.data(), colours.data(), screenshot_name.c_str(), planes.data(),
                 static_cast<int>(planes.size() / 4), moment_json.c_str(), frame_hash.c_str());
}

// The page's word: 0 to play, else the show frame to hold at.
InspectorCommand wait_for_command() {
    const double word = js_wait_for_command();
    // Show frame 0 therefore cannot be asked for; a fraction is cut off, so 12.7 means frame 12.
    if (word <= 0) return {.play = true};
    return {.play = false, .show_frame = static_cast<std::uint64_t>(word)};
}

}  // namespace web

// The show's facts go to the page before the run.
extern "C" EMSCRIPTEN_KEEPALIVE void krv_web_post_show_facts() {
    web::post_show_facts(web::show_facts_json());
}
