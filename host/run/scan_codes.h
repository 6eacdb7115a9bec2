// Set-1 scan codes of the keys that a key script or a terminal can type.
#pragma once

#include <cstdint>
#include <optional>

namespace host {

// The make code of the key that types `c` (unshifted); the break code is make | 80h.
std::optional<std::uint8_t> scan_code_of(char c);

}  // namespace host
