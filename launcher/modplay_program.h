// The standalone player's program: what the launcher does with the card,
// for any module file, until the host asks it to stop.
#pragma once

#include <cstdint>

#include "platform/bus.h"

// Set by the host before the program runs, as a command line would be.
extern char modplay_file_name[13];      // a DOS 8.3 name in the current directory
extern std::uint16_t modplay_gus_base;  // 210h..260h
// Set by the host (from a pause) when the program is to stop the music and end.
extern std::uint8_t modplay_stop_requested;

// Ends with load_module's error code when the module does not load, else 0.
extern "C" void krv_modplay_entry(const krv_bus* bus);
