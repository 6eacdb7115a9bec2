/*
 * Turns port writes into the rate of counter 0's edges; a completed count restarts the edge times
 * from now and has the PC reschedule.
 */
#include "pc/pit.h"

namespace pc {
namespace pit = platform::pit;

std::uint8_t Pit::read_port(std::uint16_t) const {
    return 0;
}  // the count is never read back

void Pit::write_port(std::uint16_t port, std::uint8_t value, Time now) {
    if (port == pit::control_word_port) {
        if ((value & pit::sc_mask) != pit::sc_counter_0) return;
        const auto load = static_cast<std::uint8_t>(value & pit::rl_mask);
        // A latch command changes nothing here, so a half-written byte pair stays valid.
        if (load == pit::rl_latch) return;
        load_ = load;
        low_byte_next_ = true;
        return;
    }
    if (port != pit::counter_0_port) return;
    std::uint32_t count;
    if (load_ == pit::rl_lsb_msb) {
        if (low_byte_next_) {
            // Held until the high byte comes; the old count runs on meanwhile.
            low_byte_ = value;
            low_byte_next_ = false;
            return;
        }
        low_byte_next_ = true;
        count = low_byte_ | std::uint32_t{value} << 8;
    } else if (load_ == pit::rl_lsb) {
        count = value;
    } else {
        count = std::uint32_t{value} << 8;
    }
    // A9h then 04h gives 04A9h, or 1,193 input clocks per edge.
    divisor_ = count == 0 ? 65536 : count;
    origin_ = now;
    edges_ = 0;
    next_edge_ = edge_time(1);
    if (scheduler_) scheduler_->next_event_moved();
}

}  // namespace pc
