// Follows the song from outside the PC, through the song position record that
// the player keeps at 0040:00F0 (platform/song_position.h): which row each
// row tick read, and how long the music has played.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/machine.h"
#include "pc/time.h"
#include "platform/song_position.h"

namespace host {

// The record as it stands in the PC's memory now.
platform::SongPosition read_song_position(const pc::Machine& machine);

struct RowTick {
    std::int64_t interrupt;  // timer interrupts since player_start
    int position;            // order position of the row's pattern
    int pattern;
    int row;
    int speed;
    int ticks_per_second;
    int song_length;
    bool first;  // the first row tick since player_start
};

class SongWatch {
  public:
    // After each timer interrupt (whenever the program waits): the row tick
    // it made, if it made one.
    std::optional<RowTick> observe(const pc::Machine& machine);

    // The player has taken its first timer interrupt.
    bool started() const { return started_ >= 0; }
    // Virtual time since then.
    pc::Time elapsed(pc::Time now) const { return started() ? now - started_ : 0; }

  private:
    pc::Time started_ = -1;
    std::uint16_t row_ticks_ = 0;
};

}  // namespace host
