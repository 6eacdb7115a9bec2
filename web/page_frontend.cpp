/*
 * Each `serve` passes the page's keys on to the machine, reports back to the page, then waits on
 * the sound queue.
 */
#include "web/page_frontend.h"

#include "host/run/front_end_keys.h"
#include "host/run/pacing.h"
#include "web/browser.h"

namespace web {

void PageFrontend::serve(pc::Machine& machine, pc::Time now) {
    sound_.handed_out_to(now);
    // The page has kept the host keys to itself.
    while (const auto typed = take_key_event()) keys_.push_back(typed_keys_.for_pc(*typed));
    // Stays set after the first wait, so later keys pass straight through.
    program_has_waited_ = program_has_waited_ || program_waits_;
    for (; program_has_waited_ && !keys_.empty(); keys_.pop_front(), ++keys_reached_) {
        for (std::uint8_t byte : host::set1_bytes(keys_.front())) machine.send_key_byte(byte, now);
        key_pressed_ = key_pressed_ || host::is_key_press(keys_.front());
    }
    tell_keyboard(keys_reached_, program_waits_);
    const host::Pacing pacing{.device = sound_.device()};
    sound_.wait_for_queue(sound_.frames_in(pacing.lead_ps(program_waits_)));
    // Cleared last, since the steps above read it; a program still waiting has to announce it
    // again before the next `serve`.
    program_waits_ = false;
}

bool PageFrontend::take_key_press() {
    const bool pressed = key_pressed_;
    key_pressed_ = false;
    return pressed;
}

}  // namespace web
