// Intel 8259A programmable interrupt controller, the PC's master at ports
// 20h/21h. Port 20h (A0 = 0) takes ICW1, OCW2 and OCW3, told apart by bits 4
// and 3; port 21h (A0 = 1) takes ICW2..ICW4 during initialisation and OCW1
// (the mask) after it. Names as in Intel's data sheet.
#pragma once

#include <cstdint>

namespace platform::pic {

inline constexpr std::uint16_t command_port = 0x20;  // A0 = 0: ICW1, OCW2, OCW3; reads IRR or ISR
inline constexpr std::uint16_t data_port = 0x21;     // A0 = 1: ICW2..ICW4, OCW1; reads IMR

inline constexpr std::uint8_t icw1 = 0x10;              // ICW1 D4: this command word is ICW1
inline constexpr std::uint8_t icw1_ic4 = 0x01;          // ICW1 IC4: an ICW4 follows
inline constexpr std::uint8_t icw1_sngl = 0x02;         // ICW1 SNGL: single 8259, no ICW3
inline constexpr std::uint8_t icw2_vector_mask = 0xF8;  // ICW2 T7..T3: vector of IR0
inline constexpr std::uint8_t icw4_upm = 0x01;          // ICW4 uPM: 8086/8088 mode

inline constexpr std::uint8_t ocw2_eoi = 0x20;              // OCW2 EOI: end of interrupt
inline constexpr std::uint8_t ocw2_sl = 0x40;               // OCW2 SL: the level is in L2..L0
inline constexpr std::uint8_t ocw2_level = 0x07;            // OCW2 L2..L0
inline constexpr std::uint8_t non_specific_eoi = ocw2_eoi;  // OCW2 20h: the highest ISR bit ends
inline constexpr std::uint8_t ocw3 = 0x08;      // OCW3 D3 (with D4 clear): this word is OCW3
inline constexpr std::uint8_t ocw3_rr = 0x02;   // OCW3 RR: act on RIS
inline constexpr std::uint8_t ocw3_ris = 0x01;  // OCW3 RIS: reads give ISR (clear: IRR)

// The PC's wiring: the BIOS puts IR0 at INT 08h, the timer on IR0 and the
// keyboard on IR1. The vector table holds 4 bytes per vector at 0000:0000.
inline constexpr std::uint8_t pc_vector_base = 0x08;  // ICW2 as the PC BIOS writes it
inline constexpr int timer_irq = 0;                   // IRQ 0: 8253 counter 0 output
inline constexpr int keyboard_irq = 1;                // IRQ 1: keyboard byte in port 60h
inline constexpr std::uint8_t timer_vector = pc_vector_base + timer_irq;        // INT 08h
inline constexpr std::uint8_t keyboard_vector = pc_vector_base + keyboard_irq;  // INT 09h

}  // namespace platform::pic
