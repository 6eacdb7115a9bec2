/*
 * Keeps the current part and two frame counts in one static record, and copies the whole record to
 * fixed low memory after every change.
 */
#include "show/position_record.h"

#include <cstring>

#include "platform/platform.h"
#include "platform/show_position.h"

namespace {

constinit platform::ShowPosition show_position = {};

void publish_show_position() {
    std::memcpy(platform::memory(platform::show_position_segment) + platform::show_position_offset,
                &show_position, sizeof show_position);
}

}  // namespace

void start_show_part(std::uint8_t part) {
    show_position.part = part;
    // The show-wide count runs on, so only this restarts; the part's first wait makes it 1.
    show_position.part_frame = 0;
    publish_show_position();
}

void count_show_frame() {
    ++show_position.show_frame;
    ++show_position.part_frame;
    publish_show_position();
}

void end_show() {
    show_position.part = platform::show_over;
    publish_show_position();
}
