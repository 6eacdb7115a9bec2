// The standalone player's program, MODPLAY: what the launcher does with the
// card, for any module file. Its command tail names the module, in the
// current directory, and the card's port in hex, and may ask for more:
//
//     MODPLAY SONG.MOD 220        plays the song once, or until a key
//     MODPLAY SONG.MOD 220 /R2    plays it, then twice more, or until a key
//     MODPLAY SONG.MOD 220 /L     plays it round and round until a key
//     MODPLAY SONG.MOD 220 /T     plays it by the tracker's rules
//
// /T goes with /L or /Rn, in either order. Without it the song plays by the
// intro's rules, as the launcher plays its own.
// The song position record (platform/song_position.h) says where it is.
#pragma once

#include <cstdint>

#include "platform/bus.h"

// Return codes: load_module's error (1 cannot open, 3 no memory), 0 when it
// played, bad_command_line when the tail does not read as above.
inline constexpr std::uint8_t bad_command_line = 0xFF;

extern "C" void krv_modplay_entry(const krv_bus* bus);
