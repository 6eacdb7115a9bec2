// modplay --info: a module's title, form, channels, song length and samples,
// and which of its effects the intro's rules play otherwise.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/modplay/module_check.h"
#include "host/modplay/rule_differences.h"

namespace host {

void print_module_info(std::ostream& out, const std::string& file_name, const ModuleFacts& facts,
                       const std::vector<RuleDifference>& differences);

}  // namespace host
