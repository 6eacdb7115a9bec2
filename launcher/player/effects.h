// What each effect does to a channel record and the song variables, on the
// row tick that read it and on the later ticks of its row.
#pragma once

#include <cstdint>

#include "launcher/player/player_data.h"

// frequency <- pitch_table[period].
void set_frequency(ChannelRecord& channel, std::uint16_t period);

void run_row_effect(ChannelRecord& channel, std::uint8_t effect, std::uint8_t param);
void run_tick_effect(ChannelRecord& channel);
