/*
 * Turns the player's position record into row ticks, handing out each change of its row counter
 * once. The state kept between calls is the last counter seen and the time of the first interrupt.
 */
#include "host/modplay/song_watch.h"

#include "host/run/published_record.h"
#include "platform/song_position.h"

namespace host {
namespace {

// The record's tempo counts ticks per 65,536 interrupts, at about 1000 a second.
int rounded_ticks_per_second(std::uint16_t tempo) {
    // Adding half of 65,536 before the shift rounds to the nearest: tempo 3277 gives 3,309,768 >>
    // 16 = 50.
    return static_cast<int>((std::uint32_t{tempo} * 1000 + (1u << 15)) >> 16);
}

}  // namespace

platform::SongPosition read_song_position(const pc::Machine& machine) {
    return read_published_record<platform::SongPosition>(machine, platform::song_position_segment,
                                                         platform::song_position_offset);
}

std::optional<RowTick> SongWatch::observe(const pc::Machine& machine) {
    const platform::SongPosition record = read_song_position(machine);
    if (record.interrupts == 0) return std::nullopt;
    // Comes before the row test, so the clock starts with the first interrupt seen, whether or not
    // it read a row.
    if (!started()) started_ = machine.now();
    if (record.row_ticks == row_ticks_) return std::nullopt;
    const bool first = row_ticks_ == 0;
    row_ticks_ = record.row_ticks;
    return RowTick{
        .interrupt = record.interrupts,
        .position = record.position,
        .pattern = record.pattern,
        .row = record.row,
        .speed = record.speed,
        .ticks_per_second = rounded_ticks_per_second(record.tempo),
        .song_length = record.song_length,
        .first = first,
    };
}

}  // namespace host
