// The music that the launcher carries: a 16-bit little-endian byte count,
// then that many bytes of a module file.
#pragma once

#include <cstdint>

extern const std::uint8_t embedded_module[];
