// 8042 keyboard controller and system control port B (ports and bits in
// platform/keyboard_8042.h).
//
// Emulated: scan-code bytes (set 1) from the keyboard, one at a time into the
// output buffer at port 60h, each raising IRQ 1, the next one no sooner than a
// byte's time on the keyboard's serial line after the last was read; the
// status register at 64h (OBF, SYS, INH and A2); port 61h as a plain latch.
// Left out: the 8042's commands and the keyboard's (writes to 60h and 64h
// change nothing but A2, IBF never sets), scan-code translation, the
// auxiliary device, and the speaker and parity bits of port B.
#pragma once

#include <cstdint>
#include <deque>

#include "pc/scheduler.h"
#include "pc/time.h"

namespace pc {

class KeyboardController {
  public:
    // A byte takes about a millisecond on the keyboard's serial line.
    static constexpr Time byte_interval_ps = 1'000'000'000;

    // The keyboard sends `byte` no earlier than `at`, after the bytes before it.
    void send(std::uint8_t byte, Time at);

    // Bytes still on their way to port 60h.
    bool idle() const { return queue_.empty(); }

    Time next_event() const;
    // The next byte reaches the output buffer; returns true when IRQ 1 is due.
    bool run_event(Time now);

    std::uint8_t read_port(std::uint16_t port, Time now);
    void write_port(std::uint16_t port, std::uint8_t value);

    void set_scheduler(Scheduler* scheduler) { scheduler_ = scheduler; }

  private:
    void next_event_moved() const {
        if (scheduler_) scheduler_->next_event_moved();
    }

    Scheduler* scheduler_ = nullptr;
    struct Pending {
        std::uint8_t byte;
        Time at;
    };
    std::deque<Pending> queue_;
    std::uint8_t output_ = 0;
    bool output_full_ = false;             // status OBF
    bool last_write_was_command_ = false;  // status A2
    Time line_free_at_ = 0;                // when the next byte may follow the one read
    std::uint8_t port_b_ = 0;
};

}  // namespace pc
