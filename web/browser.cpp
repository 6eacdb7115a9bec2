#include "web/browser.h"

#include <emscripten.h>

// The bodies run in the worker and call into its `krvWorker` object (worker.js).
// clang-format off
EM_JS(void, js_post_frame, (double number, double show_frame, double due, int width, int height,
                            const std::uint8_t* pixels, const std::uint8_t* palette), {
    krvWorker.postFrame(number, show_frame, due, width, height, pixels, palette);
});
EM_JS(void, js_post_text, (const char* text, double due), {
    krvWorker.postText(UTF8ToString(text), due);
});
EM_JS(void, js_write_sound, (const std::int16_t* left_right, int frames), {
    krvWorker.writeSound(left_right, frames);
});
EM_JS(void, js_set_sound_rate, (double rate_hz), { krvWorker.setSoundRate(rate_hz); });
EM_JS(void, js_wait_for_sound_queue, (int most_queued), {
    krvWorker.waitForSoundQueue(most_queued);
});
EM_JS(int, js_take_key_byte, (), { return krvWorker.takeKeyByte(); });
EM_JS(int, js_stop_requested, (), { return krvWorker.stopRequested(); });
EM_JS(void, js_post_done, (const char* end, const char* frames, const char* sound, double due), {
    krvWorker.postDone(UTF8ToString(end), UTF8ToString(frames), UTF8ToString(sound), due);
});
// clang-format on

namespace web {

void post_frame(const pc::Frame& frame, std::uint64_t show_frame, std::uint64_t due) {
    js_post_frame(static_cast<double>(frame.number), static_cast<double>(show_frame),
                  static_cast<double>(due), frame.width, frame.height, frame.pixels.data(),
                  frame.palette.data());
}

void post_text(const std::string& text, std::uint64_t due) {
    js_post_text(text.c_str(), static_cast<double>(due));
}

void write_sound(const std::int16_t* left_right, std::size_t frames) {
    js_write_sound(left_right, static_cast<int>(frames));
}

void set_sound_rate(std::int64_t rate_numerator, std::int64_t rate_denominator) {
    js_set_sound_rate(static_cast<double>(rate_numerator) / static_cast<double>(rate_denominator));
}

void wait_for_sound_queue(std::size_t most_queued) {
    js_wait_for_sound_queue(static_cast<int>(most_queued));
}

int take_key_byte() {
    return js_take_key_byte();
}

bool stop_requested() {
    return js_stop_requested() != 0;
}

double wall_ms() {
    return emscripten_get_now();
}

void post_done(const std::string& end, const std::string& frames, const std::string& sound,
               std::uint64_t due) {
    js_post_done(end.c_str(), frames.c_str(), sound.c_str(), static_cast<double>(due));
}

}  // namespace web
