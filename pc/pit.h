// 8253 programmable interval timer, channel 0, which drives IRQ 0.
#pragma once

#include <cstdint>

#include "pc/scheduler.h"
#include "pc/time.h"

namespace pc {

class Pit {
  public:
    static constexpr std::int64_t input_hz = 1'193'182;
    static constexpr std::uint16_t channel0_port = 0x40;
    static constexpr std::uint16_t control_port = 0x43;

    // The time of the next output edge, which raises IRQ 0.
    Time next_event() const {
        return origin_ + periods_to_ps(std::int64_t{divisor_} * (edges_ + 1), input_hz);
    }
    void run_event() { ++edges_; }

    std::uint8_t read_port(std::uint16_t port) const;
    void write_port(std::uint16_t port, std::uint8_t value, Time now);

    std::uint32_t divisor() const { return divisor_; }
    void set_scheduler(Scheduler* scheduler) { scheduler_ = scheduler; }

  private:
    Scheduler* scheduler_ = nullptr;
    std::uint32_t divisor_ = 65536;  // a count of 0 means 65,536
    Time origin_ = 0;                // when the current count was loaded
    std::int64_t edges_ = 0;         // IRQs since then
    std::uint8_t access_ = 3;        // control word bits 5-4: 3 = low byte then high byte
    bool low_byte_next_ = true;
    std::uint8_t low_byte_ = 0;
};

}  // namespace pc
