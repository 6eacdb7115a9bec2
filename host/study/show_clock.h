// The show's frames as the golden file counts them, retraces since the show
// began, from the show position record: the retrace whose frame the record
// names show frame 1 begins the count, and it ends with the show.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/machine.h"

namespace host {

class ShowClock {
  public:
    // Within a frame sink's call for retrace `number` (or its retrace notice):
    // its show frame, none outside the show.
    std::optional<std::uint64_t> show_frame(const pc::Machine& machine, std::uint64_t number);

  private:
    std::optional<std::uint64_t> first_retrace_;
};

}  // namespace host
