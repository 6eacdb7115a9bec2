// Standard input, output and error as the program found them, and a text
// that must reach standard output.
#pragma once

#include <string_view>

namespace host {

// A standard stream that was closed is held by a descriptor that refuses its
// use (standard output open for reading only), so that no file the run opens
// takes its number and gets text meant for it, and its use fails as on the
// closed stream.
void hold_closed_standard_streams();

// Writes the text (--help, --version) to standard output; returns the exit
// code: 0, or 1 after one line on stderr, in the program's name, when it
// cannot be written (a closed or full standard output).
int print_to_standard_output(std::string_view program, std::string_view text);

}  // namespace host
