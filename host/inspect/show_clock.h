// Where the show stands at each retrace, as the run goes.
#pragma once

#include <cstdint>
#include <optional>

#include "host/inspect/moment.h"
#include "pc/machine.h"

namespace host {

class ShowClock {
  public:
    explicit ShowClock(pc::Machine& machine);
    ShowClock(const ShowClock&) = delete;
    ShowClock& operator=(const ShowClock&) = delete;
    ~ShowClock();

    // At the start of retrace `number`: where the show stands for its
    // picture; none before the show's first frame and after its last.
    std::optional<ShowPlace> at_retrace(std::uint64_t number);

  private:
    pc::Machine& machine_;
    int mode_13h_sets_ = 0;
    std::optional<std::uint64_t> first_retrace_;
    bool ended_ = false;
    std::uint64_t last_retrace_ = 0;
};

}  // namespace host
