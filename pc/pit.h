// 8253 programmable interval timer (ports and control word bits in
// platform/pit_8253.h), as far as the PC's interrupts need it.
//
// Emulated: counter 0 and its output edges, which raise IRQ 0 every count
// input clocks, exactly against the virtual clock; a count written as LSB,
// MSB or LSB then MSB, 0 meaning 65,536. A new count starts at once.
// Left out: counters 1 and 2 (DRAM refresh and speaker: their ports decode
// and ignore writes), reading a count back or latching it, BCD counting, and
// the modes' differences (every mode repeats at the count's rate, as modes 2
// and 3 do), since the programs only load counter 0 in mode 3.
#pragma once

#include <cstdint>

#include "pc/scheduler.h"
#include "pc/time.h"
#include "platform/pit_8253.h"

namespace pc {

class Pit {
  public:
    // The time of the next output edge, which raises IRQ 0.
    Time next_event() const { return next_edge_; }
    void run_event() {
        ++edges_;
        next_edge_ = edge_time(edges_ + 1);
    }

    std::uint8_t read_port(std::uint16_t port) const;
    void write_port(std::uint16_t port, std::uint8_t value, Time now);

    std::uint32_t divisor() const { return divisor_; }
    void set_scheduler(Scheduler* scheduler) { scheduler_ = scheduler; }

  private:
    // The time of the n-th edge since the count was loaded.
    Time edge_time(std::int64_t n) const {
        return origin_ + periods_to_ps(std::int64_t{divisor_} * n, platform::pit::input_hz);
    }

    Scheduler* scheduler_ = nullptr;
    std::uint32_t divisor_ = 65536;  // a count of 0 means 65,536
    Time origin_ = 0;                // when the current count was loaded
    std::int64_t edges_ = 0;         // IRQs since then
    Time next_edge_ = edge_time(1);
    std::uint8_t load_ = platform::pit::rl_lsb_msb;  // counter 0's RL bits
    bool low_byte_next_ = true;
    std::uint8_t low_byte_ = 0;
};

}  // namespace pc
