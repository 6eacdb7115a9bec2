// Which of a module's effects the intro's rules play otherwise than the
// tracker's: what --info lists, so that a user knows what --rules intro
// changes in this module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/modplay/module_check.h"

namespace host {

struct RuleDifference {
    std::string effect;  // e.g. "E6y pattern loop"
    int cells = 0;       // how many cells of the song use it
    int first_position = 0;
    int first_row = 0;
    std::string intro;  // what the intro's rules do instead
};

// The song's positions in order, each pattern's rows once.
std::vector<RuleDifference> rule_differences(const std::vector<std::uint8_t>& bytes,
                                             const ModuleFacts& facts);

}  // namespace host
