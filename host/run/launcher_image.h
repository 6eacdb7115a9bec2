// The launcher as a loadable module's bytes (launcher/startup/launcher_module.cpp),
// which the `launcher` executable carries beside the launcher linked in: a
// run started again in the same process (a seek back in the window) loads
// it afresh (memory_module.h), with the launcher's data at their stored values.
#pragma once

#include <cstdint>
#include <span>

namespace host {

std::span<const std::uint8_t> launcher_image();

}  // namespace host
