// 8259A programmable interrupt controller, the PC's master (the registers and
// bits are named in platform/pic_8259.h).
//
// Emulated: the initialisation sequence (ICW1, ICW2 for the vector base, ICW3
// and ICW4 taken when ICW1 asks for them), the mask (OCW1), non-specific and
// specific EOI (OCW2), and reading IRR or ISR at port 20h (OCW3); requests
// are edge triggered and served in fully nested priority, IR0 highest.
// Left out: the slave and cascading (the PC/XT has one 8259), level
// triggering, automatic EOI, rotating priorities, special mask mode and
// polling, which no program here uses; those command words are taken and
// ignored.
#pragma once

#include <cstdint>

namespace pc {

class Pic {
  public:
    void raise(int irq) { request_ |= static_cast<std::uint8_t>(1u << irq); }

    // An unmasked request above everything in service.
    // Asked at every bus cycle: nothing requested, or all of it masked, is
    // answered without the priority walk.
    bool has_request() const { return (request_ & ~mask_) != 0 && deliverable() >= 0; }
    // The CPU takes the interrupt: returns its vector number.
    std::uint8_t acknowledge();

    std::uint8_t read_port(std::uint16_t port) const;
    void write_port(std::uint16_t port, std::uint8_t value);

  private:
    // Which word port 21h takes next.
    enum class Expect { ocw1, icw2, icw3, icw4 };

    int deliverable() const;
    void command(std::uint8_t value);
    void data(std::uint8_t value);

    std::uint8_t request_ = 0;      // IRR
    std::uint8_t in_service_ = 0;   // ISR
    std::uint8_t mask_ = 0;         // IMR
    std::uint8_t vector_base_ = 0;  // ICW2 T7..T3
    std::uint8_t icw1_ = 0;
    Expect expect_ = Expect::ocw1;
    bool read_isr_ = false;  // OCW3 RIS
};

}  // namespace pc
