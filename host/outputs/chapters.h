// Chapters of a recording: where each part of what it shows begins, and its
// title, for a player's chapter list.
#pragma once

#include <string>
#include <vector>

#include "pc/time.h"

struct AVFormatContext;

namespace host {

struct Chapter {
    pc::Time start;  // virtual time from the recording's start
    std::string title;
};

// Adds the chapters, in order, to a file about to be finished; each lasts to
// the next one's start, the last to `end`. Returns false when out of memory.
bool add_chapters(AVFormatContext& format, const std::vector<Chapter>& chapters, pc::Time end);

}  // namespace host
