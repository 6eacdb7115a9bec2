/*
 * Passes waiting key bytes to the machine, then blocks until the sound queue has drained to a
 * limit, which paces the run.
 */
#include "web/page_frontend.h"

#include "platform/keyboard_8042.h"
#include "web/browser.h"

namespace web {
namespace {

constexpr pc::Time millisecond = 1'000'000'000;
constexpr pc::Time run_ahead_ps = 500 * millisecond;
constexpr pc::Time just_in_time_ps = 20 * millisecond;

bool key_goes_down(std::uint8_t byte) {
    // Prefix and release bytes still reach the machine but do not count as a press.
    return byte != platform::keyboard::extended_prefix && !(byte & platform::keyboard::break_bit);
}

}  // namespace

void PageFrontend::serve(pc::Machine& machine, pc::Time now) {
    sound_.handed_out_to(now);
    for (int b; (b = take_key_byte()) >= 0;) {
        const auto byte = static_cast<std::uint8_t>(b);
        machine.send_key_byte(byte, now);
        key_pressed_ = key_pressed_ || key_goes_down(byte);
    }
    // At 44100 Hz the limit is 22050 sample frames, or 882 after program_waits(), which has to be
    // called again before each serve() that needs the short limit.
    wait_for_sound_queue(sound_.frames_in(program_waits_ ? just_in_time_ps : run_ahead_ps));
    program_waits_ = false;
}

bool PageFrontend::take_key_press() {
    const bool pressed = key_pressed_;
    key_pressed_ = false;
    return pressed;
}

}  // namespace web
