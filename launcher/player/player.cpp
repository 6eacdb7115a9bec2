#include "launcher/player/player.h"

// Nothing plays yet: the routines are in place for the launcher's sequence.
void card_init() {}
void song_init() {}
LoadResult load_module(const char*) { return {0, false}; }
void player_start() {}
void player_stop() {}
