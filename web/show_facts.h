// What the page's inspector draws beside a moment and does not change in a
// run: the show's parts (its timeline) and the song the launcher carries, its
// patterns cell by cell as a tracker lists them, read from the module file by
// the format's description (platform/mod_format.h).
#pragma once

#include <string>

namespace web {

// {"scenes": [{id, name, first_show_frame, frames}], "song": {channels,
// orders (the positions played), patterns: [64 rows of [sample, period,
// effect, parameter] a channel], null for one cut short}}.
std::string show_facts_json();

}  // namespace web
