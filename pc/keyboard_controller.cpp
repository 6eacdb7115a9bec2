/*
 * Delivers queued bytes one at a time through an output register that holds a single byte. send()
 * queues, next_event() tells when the front byte can move, run_event() moves it, and reading the
 * data port frees the register for the next.
 */
#include "pc/keyboard_controller.h"

#include <algorithm>

#include "platform/keyboard_8042.h"

namespace pc {
namespace keyboard = platform::keyboard;

void KeyboardController::send(std::uint8_t byte, Time at) {
    queue_.push_back({byte, at});
    next_event_moved();
}

Time KeyboardController::next_event() const {
    if (queue_.empty() || output_full_) return never;
    return std::max(queue_.front().at, line_free_at_);
}

bool KeyboardController::run_event(Time now) {
    // Needs a nonempty queue, which holds whenever next_event() gave a time other than never.
    output_ = queue_.front().byte;
    queue_.pop_front();
    output_full_ = true;
    line_free_at_ = now + byte_interval_ps;
    return true;
}

std::uint8_t KeyboardController::read_port(std::uint16_t port, Time now) {
    switch (port) {
        case keyboard::port_b:
            return port_b_;
        case keyboard::status_port:
            return static_cast<std::uint8_t>(keyboard::status_sys | keyboard::status_inh |
                                             (output_full_ ? keyboard::status_obf : 0) |
                                             (last_write_was_command_ ? keyboard::status_a2 : 0));
        default:
            if (output_full_) {
                output_full_ = false;
                // The next byte waits a full interval from this read as well as from the last
                // delivery.
                line_free_at_ = std::max(line_free_at_, now + byte_interval_ps);
                next_event_moved();
            }
            // With nothing new, the last byte is read again.
            return output_;
    }
}

void KeyboardController::write_port(std::uint16_t port, std::uint8_t value) {
    if (port == keyboard::port_b)
        port_b_ = value;
    else
        last_write_was_command_ = port == keyboard::status_port;
}

}  // namespace pc
