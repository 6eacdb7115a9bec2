#include "host/run/show_place.h"

#include <array>
#include <cstring>

#include "platform/show_position.h"
#include "show/show_parts.h"

namespace host {

ShowPlace read_show_place(const pc::Machine& machine) {
    std::array<std::uint8_t, sizeof(platform::ShowPosition)> bytes;
    machine.read_memory(
        std::uint32_t{platform::show_position_segment} * 16 + platform::show_position_offset,
        bytes);
    platform::ShowPosition record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return ShowPlace{
        .part = record.part == platform::show_over ? show_part_count : record.part,
        .part_frame = record.part_frame,
        .show_frame = record.show_frame,
    };
}

}  // namespace host
