// What the programs publish in conventional memory for whoever follows them
// from outside the PC, read as it stands now.
#pragma once

#include "pc/machine.h"
#include "platform/song_position.h"

namespace host {

// The player's song position record (platform/song_position.h).
platform::SongPosition read_song_position(const pc::Machine& machine);

}  // namespace host
