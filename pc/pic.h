// 8259 programmable interrupt controller, master only, in its PC set-up:
// IRQ n raises INT 8 + n, edge triggered, fully nested priorities.
#pragma once

#include <cstdint>

namespace pc {

class Pic {
  public:
    static constexpr std::uint16_t command_port = 0x20;  // OCW2: 20h = non-specific EOI
    static constexpr std::uint16_t mask_port = 0x21;     // OCW1: interrupt mask register

    void raise(int irq) { request_ |= static_cast<std::uint8_t>(1u << irq); }

    // An unmasked request above everything in service.
    // Asked at every bus cycle: nothing requested, or all of it masked, is
    // answered without the priority walk.
    bool has_request() const { return (request_ & ~mask_) != 0 && deliverable() >= 0; }
    // The CPU takes the interrupt: returns its vector number.
    std::uint8_t acknowledge();

    std::uint8_t read_port(std::uint16_t port) const;
    void write_port(std::uint16_t port, std::uint8_t value);

    std::uint8_t in_service() const { return in_service_; }

  private:
    int deliverable() const;

    std::uint8_t request_ = 0;     // IRR
    std::uint8_t in_service_ = 0;  // ISR
    std::uint8_t mask_ = 0;        // IMR
};

}  // namespace pc
