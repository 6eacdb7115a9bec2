// 8042 keyboard controller: scan-code bytes (set 1) from the keyboard, one per
// IRQ 1, read at port 60h; port 61h is system control port B.
#pragma once

#include <cstdint>
#include <deque>

#include "pc/scheduler.h"
#include "pc/time.h"

namespace pc {

class KeyboardController {
  public:
    static constexpr std::uint16_t data_port = 0x60;
    static constexpr std::uint16_t control_port_b = 0x61;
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
    bool output_full_ = false;
    Time line_free_at_ = 0;  // when the next byte may follow the one read
    std::uint8_t port_b_ = 0;
};

}  // namespace pc
