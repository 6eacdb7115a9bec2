/*
 * Copies the song position record byte by byte out of the PC's memory, at linear address segment *
 * 16 + offset, into a host struct.
 */
#include "host/run/published_records.h"

#include <array>
#include <cstring>

namespace host {

platform::SongPosition read_song_position(const pc::Machine& machine) {
    std::array<std::uint8_t, sizeof(platform::SongPosition)> bytes;
    machine.read_memory(
        std::uint32_t{platform::song_position_segment} * 16 + platform::song_position_offset,
        bytes);
    platform::SongPosition record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

}  // namespace host
