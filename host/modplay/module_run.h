// One module played on a fresh PC through the run loop: MODPLAY gets the
// module's DOS name, the card's port and how long to play in its command
// tail; the song is followed for the trace and the progress line, and a key
// ends the program once the time asked for is up.
#pragma once

#include <string>

#include "host/modplay/dos_named_file.h"
#include "host/modplay/listener.h"
#include "host/modplay/modplay_options.h"

namespace host {

// `name` is the module as messages name it. Returns 0 when it played, 1 when
// it did not load (said on stderr), 128 + n when signal n stopped it; throws
// OutputError when the sound or the trace cannot be written.
int play_module(const ModplayOptions& options, const std::string& name, const DosNamedFile& module,
                Listener& listener);

}  // namespace host
