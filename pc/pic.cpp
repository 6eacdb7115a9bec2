#include "pc/pic.h"

namespace pc {

int Pic::deliverable() const {
    for (int irq = 0; irq < 8; ++irq) {
        const auto bit = static_cast<std::uint8_t>(1u << irq);
        if (in_service_ & bit) return -1;  // same or lower priority waits for its EOI
        if ((request_ & bit) && !(mask_ & bit)) return irq;
    }
    return -1;
}

std::uint8_t Pic::acknowledge() {
    const int irq = deliverable();
    const auto bit = static_cast<std::uint8_t>(1u << irq);
    request_ &= static_cast<std::uint8_t>(~bit);
    in_service_ |= bit;
    return static_cast<std::uint8_t>(8 + irq);
}

std::uint8_t Pic::read_port(std::uint16_t port) const {
    return port == mask_port ? mask_ : request_;
}

void Pic::write_port(std::uint16_t port, std::uint8_t value) {
    if (port == mask_port) {
        mask_ = value;
        return;
    }
    if (value == 0x20) {  // non-specific EOI: the highest priority in service ends
        for (int irq = 0; irq < 8; ++irq) {
            const auto bit = static_cast<std::uint8_t>(1u << irq);
            if (in_service_ & bit) {
                in_service_ &= static_cast<std::uint8_t>(~bit);
                return;
            }
        }
    }
}

}  // namespace pc
