// Follows the player's song position from outside the PC: which row each
// row tick read, and when the song has gone round once.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/time.h"

namespace host {

struct RowTick {
    std::int64_t interrupt;  // timer interrupts since player_start
    int position;            // order position of the row's pattern
    int pattern;
    int row;
    int speed;
    int ticks_per_second;
};

class SongWatch {
  public:
    // Each timer interrupt, seen as its end-of-interrupt write.
    void count_interrupt(pc::Time now);
    // After an interrupt has run: the row tick it made, if it made one.
    std::optional<RowTick> observe();

    // How often the song has come back to an earlier (or the same) position.
    int passes_complete() const { return passes_complete_; }
    std::int64_t interrupts() const { return interrupts_; }
    // Virtual time since the first timer interrupt.
    pc::Time elapsed(pc::Time now) const { return started_ < 0 ? 0 : now - started_; }

  private:
    std::int64_t interrupts_ = 0;
    std::int64_t observed_interrupts_ = 0;
    pc::Time started_ = -1;
    std::uint16_t row_before_ = 64;
    std::uint16_t order_position_before_ = 0;
    int position_ = -1;
    int passes_complete_ = 0;
};

}  // namespace host
