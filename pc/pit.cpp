#include "pc/pit.h"

namespace pc {

std::uint8_t Pit::read_port(std::uint16_t) const {
    return 0;
}  // the count is never read back

void Pit::write_port(std::uint16_t port, std::uint8_t value, Time now) {
    if (port == control_port) {
        if ((value >> 6) != 0) return;  // only channel 0 is wired to anything here
        const auto access = static_cast<std::uint8_t>((value >> 4) & 3);
        if (access == 0) return;  // counter latch
        access_ = access;
        low_byte_next_ = true;
        return;
    }
    if (port != channel0_port) return;
    std::uint32_t count;
    if (access_ == 3) {
        if (low_byte_next_) {
            low_byte_ = value;
            low_byte_next_ = false;
            return;
        }
        low_byte_next_ = true;
        count = low_byte_ | std::uint32_t{value} << 8;
    } else if (access_ == 1) {
        count = value;
    } else {
        count = std::uint32_t{value} << 8;
    }
    divisor_ = count == 0 ? 65536 : count;
    origin_ = now;
    edges_ = 0;
    if (scheduler_) scheduler_->next_event_moved();
}

}  // namespace pc
