// A moment as lines of text for an overlay over the picture: where the show
// stands, the VGA, the card and its sounding voices, the song's position.
#pragma once

#include <string>
#include <vector>

#include "host/study/moment.h"

namespace host {

std::vector<std::string> moment_lines(const Moment& moment);

}  // namespace host
