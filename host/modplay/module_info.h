// modplay --info: a module's title, form, channels, song length and samples.
#pragma once

#include <ostream>
#include <string>

#include "host/modplay/module_check.h"

namespace host {

void print_module_info(std::ostream& out, const std::string& file_name, const ModuleFacts& facts);

}  // namespace host
