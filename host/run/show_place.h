// Where the show stands, from the show position record that it keeps at
// 0050:0040 (platform/show_position.h): which of its parts (show/show_parts.h)
// runs, the frame within that part and the show frame. Read in a frame sink,
// it names the frame being handed out: the one whose wait the retrace ends,
// or the one before again when the show's work for the next outlasted a
// refresh.
#pragma once

#include <cstdint>

#include "pc/machine.h"

namespace host {

struct ShowPlace {
    // The part's index in show_parts; show_part_count once the show is over.
    std::uint8_t part = 0;
    std::uint32_t part_frame = 0;  // from 1
    std::uint32_t show_frame = 0;  // from 1; 0 before the show's first frame
    bool operator==(const ShowPlace&) const = default;
};

ShowPlace read_show_place(const pc::Machine& machine);

}  // namespace host
