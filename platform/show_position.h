// The show position record: 8 bytes that the show keeps at 0050:0040, in the
// DOS and BASIC communication area at segment 0050h, past the bytes that the
// print-screen status, BASIC, DOS and MODE keep at its start. The show
// rewrites it as each part starts and at every call of wait_vertical_retrace,
// before the call waits, so the retrace that ends the call hands out its
// frame with the record already naming it. (A retrace that comes while the
// show still draws, its frame's work having outlasted a refresh, finds the
// record of the frame before.) Whoever follows the show from outside reads it
// there (host/run/show_place.h). Little-endian, as the PC stores it.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint16_t show_position_segment = 0x0050;
inline constexpr std::uint16_t show_position_offset = 0x0040;

// `part` once the show's last part has returned.
inline constexpr std::uint8_t show_over = 0xFF;

struct ShowPosition {
    // Calls of wait_vertical_retrace since the show began, the one under way
    // included: show frame 1 is the image at the show's first call; 0 until
    // that call.
    std::uint32_t show_frame;
    std::uint16_t part_frame;  // the same call counted within its part, from 1
    std::uint8_t part;         // the part's index in the show's order (show/show_parts.h)
    std::uint8_t reserved;
};
static_assert(sizeof(ShowPosition) == 8);

}  // namespace platform
