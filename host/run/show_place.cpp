/*
 * Reads the show position record from the machine and turns it into a ShowPlace; the record's
 * show_over mark becomes show_part_count, one past the last index into show_parts, so a caller can
 * test for the end with part < show_part_count.
 */
#include "host/run/show_place.h"

#include "host/run/published_record.h"
#include "platform/show_position.h"
#include "show/show_parts.h"

namespace host {

ShowPlace read_show_place(const pc::Machine& machine) {
    const auto record = read_published_record<platform::ShowPosition>(
        machine, platform::show_position_segment, platform::show_position_offset);
    return ShowPlace{
        .part = record.part == platform::show_over ? show_part_count : record.part,
        .part_frame = record.part_frame,
        .show_frame = record.show_frame,
    };
}

}  // namespace host
