// Standard input, output and error as the program found them. One that was
// closed is held by a descriptor that refuses its use (standard output open
// for reading only), so that no file the run opens takes its number and gets
// text meant for it, and its use fails as on the closed stream.
#pragma once

namespace host {

void hold_closed_standard_streams();

}  // namespace host
