/*
 * Decides which interrupt the CPU gets and when. A raised line sets a request bit; acknowledge()
 * moves that bit to the in-service register, where it holds back its own and lower-priority lines
 * until an EOI written to the command port clears it. The data port takes the mask, except after
 * an ICW1, when expect_ steps through the initialisation words first.
 */
#include "pc/pic.h"

#include "platform/pic_8259.h"

namespace pc {
namespace pic = platform::pic;

int Pic::deliverable() const {
    for (int irq = 0; irq < 8; ++irq) {
        const auto bit = static_cast<std::uint8_t>(1u << irq);
        if (in_service_ & bit) return -1;  // same or lower priority waits for its EOI
        if ((request_ & bit) && !(mask_ & bit)) return irq;
    }
    return -1;
}

std::uint8_t Pic::acknowledge() {
    // Call only when has_request() holds: a -1 here would make the shift undefined.
    const int irq = deliverable();
    const auto bit = static_cast<std::uint8_t>(1u << irq);
    request_ &= static_cast<std::uint8_t>(~bit);
    in_service_ |= bit;
    return static_cast<std::uint8_t>(vector_base_ + irq);
}

std::uint8_t Pic::read_port(std::uint16_t port) const {
    if (port == pic::data_port) return mask_;
    return read_isr_ ? in_service_ : request_;
}

void Pic::write_port(std::uint16_t port, std::uint8_t value) {
    if (port == pic::data_port)
        data(value);
    else
        command(value);
}

void Pic::command(std::uint8_t value) {
    if (value & pic::icw1) {
        // Initialisation clears the mask and sets reads to IRR.
        icw1_ = value;
        mask_ = 0;
        read_isr_ = false;
        expect_ = Expect::icw2;
        return;
    }
    if (value & pic::ocw3) {
        if (value & pic::ocw3_rr) read_isr_ = (value & pic::ocw3_ris) != 0;
        return;
    }
    if (!(value & pic::ocw2_eoi)) return;
    for (int irq = 0; irq < 8; ++irq) {
        const auto bit = static_cast<std::uint8_t>(1u << irq);
        const bool ends =
            (value & pic::ocw2_sl) ? irq == (value & pic::ocw2_level) : (in_service_ & bit) != 0;
        if (ends) {
            in_service_ &= static_cast<std::uint8_t>(~bit);
            return;
        }
    }
}

void Pic::data(std::uint8_t value) {
    switch (expect_) {
        case Expect::ocw1:
            mask_ = value;
            return;
        case Expect::icw2:
            vector_base_ = value & pic::icw2_vector_mask;
            // An ICW1 of 13h asks for a single 8259 and ICW4, so ICW3 is skipped.
            expect_ = !(icw1_ & pic::icw1_sngl) ? Expect::icw3
                      : (icw1_ & pic::icw1_ic4) ? Expect::icw4
                                                : Expect::ocw1;
            return;
        case Expect::icw3:
            // The word is only counted off, so that it is not taken for a mask.
            expect_ = (icw1_ & pic::icw1_ic4) ? Expect::icw4 : Expect::ocw1;
            return;
        case Expect::icw4:
            expect_ = Expect::ocw1;
            return;
    }
}

}  // namespace pc
