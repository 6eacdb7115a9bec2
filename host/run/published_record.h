// A record that a program keeps at a fixed place in conventional memory for
// whoever follows it from outside (platform/song_position.h,
// platform/show_position.h), as it stands in the PC's memory now.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "pc/machine.h"

namespace host {

template <typename Record>
Record read_published_record(const pc::Machine& machine, std::uint16_t segment,
                             std::uint16_t offset) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::array<std::uint8_t, sizeof(Record)> bytes;
    machine.read_memory(std::uint32_t{segment} * 16 + offset, bytes);
    Record record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

}  // namespace host
