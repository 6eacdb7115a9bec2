// The module player's routines, as the launcher calls them.
#pragma once

#include <cstdint>

// The card's base port: 200h plus the port code the user picked.
extern std::uint16_t gus_base;

struct LoadResult {
    std::uint8_t error;  // load_error: 0 loaded, 1 cannot open, 3 no memory
    bool carry;
};

void card_init();
void song_init();
LoadResult load_module(const char* file_name);
void player_start();
void player_stop();
