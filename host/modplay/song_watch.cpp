#include "host/modplay/song_watch.h"

#include "launcher/player/player_data.h"

namespace host {
namespace {

constexpr std::uint16_t rows_per_pattern = 64;
constexpr std::uint8_t no_restart_from = 120;

std::uint32_t linear(platform::FarPointer p) {
    return std::uint32_t{platform::segment_of(p)} * 16 + platform::offset_of(p);
}

int rounded_ticks_per_second(std::uint32_t increment) {
    return static_cast<int>((std::uint64_t{increment} * 1000 + (1ull << 31)) >> 32);
}

}  // namespace

void SongWatch::count_interrupt(pc::Time now) {
    if (started_ < 0) started_ = now;
    ++interrupts_;
}

std::optional<RowTick> SongWatch::observe() {
    if (interrupts_ == observed_interrupts_) return std::nullopt;
    observed_interrupts_ = interrupts_;
    const std::uint16_t row_before = row_before_;
    const std::uint16_t order_position_before = order_position_before_;
    row_before_ = player.row;
    order_position_before_ = player.order_position;
    // A row tick leaves tick_countdown at speed; an effect tick below it.
    if (player.interrupts_since_tick != 0 || player.tick_countdown != player.speed)
        return std::nullopt;

    if (row_before >= rows_per_pattern) {
        int position = order_position_before;
        if (position >= player.song_length)
            position = player.restart_position < no_restart_from ? player.restart_position : 0;
        if (position_ >= 0 && position <= position_) ++passes_complete_;
        position_ = position;
    }
    const std::uint8_t pattern = player.order_table[position_];
    const std::uint32_t row_bytes = std::uint32_t{player.channel_count} * 4;
    const std::uint32_t pattern_start =
        std::uint32_t{player.pattern_memory} * 16 + pattern * rows_per_pattern * row_bytes;
    const auto row = static_cast<int>((linear(player.row_pointer) - pattern_start) / row_bytes) - 1;
    return RowTick{interrupts_, position_,    pattern,
                   row,         player.speed, rounded_ticks_per_second(player.tick_increment)};
}

}  // namespace host
