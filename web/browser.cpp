/*
 * Carries calls from the C++ side of the worker to its JavaScript object and brings the answers
 * back. Apart from the wall clock, which Emscripten supplies, every function in `web` turns its
 * arguments into numbers or addresses, calls its `js_` counterpart and converts what returns. No
 * state is kept here. Counts of 64 bits cross as doubles, which are exact for whole numbers up to
 * 2^53.
 */
#include "web/browser.h"

#include <emscripten.h>

// The bodies run in the worker and call into its `krvWorker` object (worker.js).
// clang-format off
EM_JS(void, js_post_frame, (double number, double show_frame, double due, int width, int height,
                            const std::uint8_t* pixels, const std::uint8_t* palette,
                            const char* screenshot_name), {
    krvWorker.postFrame(number, show_frame, due, width, height, pixels, palette,
                        UTF8ToString(screenshot_name));
});
EM_JS(void, js_post_text, (const char* text), { krvWorker.postText(UTF8ToString(text)); });
EM_JS(int, js_sound_ring_frames, (), { return krvWorker.soundRingFrames(); });
EM_JS(void, js_write_sound, (const std::int16_t* left_right, int frames), {
    krvWorker.writeSound(left_right, frames);
});
EM_JS(void, js_set_sound_rate, (double rate_hz), { krvWorker.setSoundRate(rate_hz); });
EM_JS(double, js_sound_played, (), { return krvWorker.soundPlayed(); });
EM_JS(int, js_audio_pull_frames, (), { return krvWorker.audioPullFrames(); });
EM_JS(int, js_audio_latency_us, (), { return krvWorker.audioLatencyMicros(); });
EM_JS(void, js_wait_a_moment, (), { krvWorker.waitAMoment(); });
EM_JS(int, js_take_key_event, (), { return krvWorker.takeKeyEvent(); });
EM_JS(void, js_tell_keyboard, (double keys_reached, int program_waits), {
    krvWorker.tellKeyboard(keys_reached, program_waits);
});
EM_JS(int, js_stop_requested, (), { return krvWorker.stopRequested(); });
EM_JS(void, js_post_done, (const char* end, const char* frames, const char* sound), {
    krvWorker.postDone(UTF8ToString(end), UTF8ToString(frames), UTF8ToString(sound));
});
// clang-format on

namespace web {
namespace {

// A key event in the page's key slots (shared_layout.js): the HID usage, bit
// 16 set while the key is down, and from bit 17 the character it typed; -1
// for none.
constexpr int key_pressed_bit = 1 << 16;
constexpr int key_usage_mask = 0xFFFF;
constexpr int key_typed_shift = 17;
// Seven bits hold an ASCII character. The highest bit in use is then 23, which leaves the sign
// free to mean that there is no event.
constexpr int key_typed_mask = 0x7F;

}  // namespace

void post_frame(const pc::Frame& frame, std::uint64_t show_frame, std::uint64_t due,
                const std::string& screenshot_name) {
    // The pixels and palette cross as addresses inside `frame`, valid only while its buffers stay
    // in place; the name is decoded into a JavaScript string before `postFrame` gets it.
    js_post_frame(static_cast<double>(frame.number), static_cast<double>(show_frame),
                  static_cast<double>(due), frame.width, frame.height, frame.pixels.data(),
                  frame.palette.data(), screenshot_name.c_str());
}

std::size_t sound_ring_frames() {
    return static_cast<std::size_t>(js_sound_ring_frames());
}

void post_text(const std::string& text) {
    js_post_text(text.c_str());
}

void write_sound(const std::int16_t* left_right, std::size_t frames) {
    js_write_sound(left_right, static_cast<int>(frames));
}

void set_sound_rate(std::int64_t rate_numerator, std::int64_t rate_denominator) {
    // Divided as doubles to keep the fraction of a rate: 88201 / 2 gives 44100.5, where integer
    // division would lose the half. The denominator must not be 0.
    js_set_sound_rate(static_cast<double>(rate_numerator) / static_cast<double>(rate_denominator));
}

std::uint64_t sound_played() {
    return static_cast<std::uint64_t>(js_sound_played());
}

std::size_t audio_pull_frames() {
    return static_cast<std::size_t>(js_audio_pull_frames());
}

std::int64_t audio_latency_us() {
    return js_audio_latency_us();
}

void wait_a_moment() {
    js_wait_a_moment();
}

std::optional<host::TypedKeyEvent> take_key_event() {
    const int word = js_take_key_event();
    // Tested before unpacking, because -1 has all its bits set and would pass for a pressed key
    // with usage 0xFFFF.
    if (word < 0) return std::nullopt;
    // For example, 97 << 17 | 1 << 16 | 4 unpacks to usage 4, pressed, with 'a' typed.
    return host::TypedKeyEvent{
        {static_cast<host::Key>(word & key_usage_mask), (word & key_pressed_bit) != 0},
        static_cast<char>((word >> key_typed_shift) & key_typed_mask)};
}

void tell_keyboard(std::uint32_t keys_reached, bool program_waits) {
    // A double holds every 32-bit count, while an int parameter would turn those from 2^31 up
    // negative.
    js_tell_keyboard(static_cast<double>(keys_reached), program_waits ? 1 : 0);
}

bool stop_requested() {
    return js_stop_requested() != 0;
}

double wall_ms() {
    return emscripten_get_now();
}

void post_done(const std::string& end, const std::string& frames, const std::string& sound) {
    js_post_done(end.c_str(), frames.c_str(), sound.c_str());
}

}  // namespace web
