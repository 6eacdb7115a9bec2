#include "pc/keyboard_controller.h"

#include <algorithm>

namespace pc {

void KeyboardController::send(std::uint8_t byte, Time at) {
    queue_.push_back({byte, at});
    next_event_moved();
}

Time KeyboardController::next_event() const {
    if (queue_.empty() || output_full_) return never;
    return std::max(queue_.front().at, line_free_at_);
}

bool KeyboardController::run_event(Time now) {
    output_ = queue_.front().byte;
    queue_.pop_front();
    output_full_ = true;
    line_free_at_ = now + byte_interval_ps;
    return true;
}

std::uint8_t KeyboardController::read_port(std::uint16_t port, Time now) {
    if (port == control_port_b) return port_b_;
    if (output_full_) {
        output_full_ = false;
        line_free_at_ = std::max(line_free_at_, now + byte_interval_ps);
        next_event_moved();
    }
    return output_;
}

void KeyboardController::write_port(std::uint16_t port, std::uint8_t value) {
    if (port == control_port_b) port_b_ = value;
}

}  // namespace pc
